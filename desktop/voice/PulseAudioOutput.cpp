// The audio module: one playback stream of the sound server (PulseAudio, or PipeWire's
// PulseAudio server) for the program's life, driven from libpulse's own thread.
//
// Qt Multimedia's sink (a stream per clip) left each drained stream running, which PipeWire
// filled with noise, and lost keys after the server restarted; here a new clip flushes
// whatever is still queued, writes itself and starts at once. When the server goes away the
// stream and its connection are dropped; the next clip connects anew.
#include "desktop/voice/AudioOutput.h"
#include "desktop/voice/VoiceTrace.h"

#include <pulse/pulseaudio.h>

#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

namespace tessaro {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kRate = 22050;
// Bytes the server keeps ahead of the sink: 40 ms of 16-bit samples.
constexpr std::uint32_t kTargetBytes = kRate * 2 * 40 / 1000;

class PulseAudioOutput : public AudioOutput {
public:
    explicit PulseAudioOutput(pa_threaded_mainloop* loop) : m_loop(loop) {}

    ~PulseAudioOutput() override {
        pa_threaded_mainloop_lock(m_loop);
        dropConnection();
        pa_threaded_mainloop_unlock(m_loop);
        pa_threaded_mainloop_stop(m_loop);
        pa_threaded_mainloop_free(m_loop);
    }

    // Called on the user-interface thread: hands the clip to the loop's thread and returns.
    void play(const QByteArray& pcm) override {
        pa_threaded_mainloop_lock(m_loop);
        m_pending = pcm;
        m_pendingAt = Clock::now();
        if (!m_deliveryScheduled) {
            m_deliveryScheduled = true;
            pa_mainloop_api_once(pa_threaded_mainloop_get_api(m_loop), &PulseAudioOutput::deliver,
                                 this);
        }
        pa_threaded_mainloop_unlock(m_loop);
    }

private:
    // Everything below runs on the loop's thread, with its lock held.

    static void deliver(pa_mainloop_api*, void* self) {
        auto* out = static_cast<PulseAudioOutput*>(self);
        out->m_deliveryScheduled = false;
        out->deliverPending();
    }

    void deliverPending() {
        if (m_pending.isEmpty()) return;
        if (m_stream && pa_stream_get_state(m_stream) == PA_STREAM_READY) {
            writeClip(std::exchange(m_pending, {}));
            return;
        }
        if (!m_context) connect();
        // Otherwise the clip waits for the stream becoming ready.
    }

    void writeClip(const QByteArray& pcm) {
        // Signed samples: PipeWire's PulseAudio server fills an empty 8-bit stream with zero
        // bytes, which for unsigned samples is not silence but the lowest level.
        std::vector<std::int16_t> samples(size_t(pcm.size()));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = std::int16_t((int(std::uint8_t(pcm[qsizetype(i)])) - 128) * 256);
        // Drops the rest of the clip still sounding; the new one starts at once, without
        // waiting for the prebuffer to fill (a clip is shorter than it).
        release(pa_stream_flush(m_stream, nullptr, nullptr));
        pa_stream_write(m_stream, samples.data(), samples.size() * sizeof(std::int16_t), nullptr, 0,
                        PA_SEEK_RELATIVE);
        release(pa_stream_trigger(m_stream, nullptr, nullptr));
        voiceTrace("written", long(samples.size()));
    }

    static void release(pa_operation* op) {
        if (op) pa_operation_unref(op);
    }

    void connect() {
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Tessaro");
        if (!m_context) return;
        pa_context_set_state_callback(m_context, &PulseAudioOutput::contextChanged, this);
        // Never starts a sound server of its own: without one the calculator stays silent.
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            dropConnection();
    }

    static void contextChanged(pa_context* context, void* self) {
        auto* out = static_cast<PulseAudioOutput*>(self);
        if (context != out->m_context) return;
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY: out->openStream(); break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED: out->dropConnection(); break;
        default: break;
        }
    }

    void openStream() {
        const pa_sample_spec spec{PA_SAMPLE_S16LE, kRate, 1};
        m_stream = pa_stream_new(m_context, "Voice", &spec, nullptr);
        if (!m_stream) return dropConnection();
        pa_stream_set_state_callback(m_stream, &PulseAudioOutput::streamChanged, this);
        pa_buffer_attr attr{};
        attr.maxlength = std::uint32_t(-1);
        attr.tlength = kTargetBytes;
        attr.prebuf = std::uint32_t(-1);
        attr.minreq = std::uint32_t(-1);
        attr.fragsize = std::uint32_t(-1);
        if (pa_stream_connect_playback(m_stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr,
                                       nullptr) < 0)
            dropConnection();
    }

    static void streamChanged(pa_stream* stream, void* self) {
        auto* out = static_cast<PulseAudioOutput*>(self);
        if (stream != out->m_stream) return;
        switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY: out->streamReady(); break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED: out->dropConnection(); break;
        default: break;
        }
    }

    void streamReady() {
        // The first connection (the module and libpulse loaded just before) can take a few
        // hundred milliseconds on a busy machine: the key's clip still sounds, a little late.
        // One kept waiting by a server that hangs is not worth starting any more.
        if (Clock::now() - m_pendingAt > std::chrono::seconds(1)) m_pending.clear();
        deliverPending();
    }

    void dropConnection() {
        if (m_stream) {
            pa_stream_set_state_callback(m_stream, nullptr, nullptr);
            pa_stream_disconnect(m_stream);
            pa_stream_unref(m_stream);
            m_stream = nullptr;
        }
        if (m_context) {
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
            m_context = nullptr;
        }
    }

    pa_threaded_mainloop* m_loop;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    QByteArray m_pending;
    Clock::time_point m_pendingAt;
    bool m_deliveryScheduled = false;
};

} // namespace
} // namespace tessaro

extern "C" Q_DECL_EXPORT tessaro::AudioOutput* tessaro_create_audio_output() {
    pa_threaded_mainloop* loop = pa_threaded_mainloop_new();
    if (!loop) return nullptr;
    pa_threaded_mainloop_set_name(loop, "tessaro-audio");
    if (pa_threaded_mainloop_start(loop) < 0) {
        pa_threaded_mainloop_free(loop);
        return nullptr;
    }
    return new tessaro::PulseAudioOutput(loop);
}
