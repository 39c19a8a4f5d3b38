// The audio module: Qt Multimedia's QAudioSink fed from memory.
#include "desktop/AudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <memory>

namespace tessaro {
namespace {

class QtAudioOutput : public AudioOutput {
public:
    explicit QtAudioOutput(const QAudioDevice& device) : m_device(device) {
        m_format.setSampleRate(22050);
        m_format.setChannelCount(1);
        m_format.setSampleFormat(QAudioFormat::UInt8);
    }
    ~QtAudioOutput() override { stop(); }

    // A fresh sink for every clip: a restarted sink asks the sound server for a smaller buffer
    // each time, until its streams play nothing at all.
    void play(const QByteArray& pcm) override {
        stop();
        m_buffer = std::make_unique<QBuffer>();
        m_buffer->setData(pcm);
        m_buffer->open(QIODevice::ReadOnly);
        m_sink = std::make_unique<QAudioSink>(m_device, m_format);
        m_sink->start(m_buffer.get());
    }

private:
    void stop() {
        if (m_sink) m_sink->stop();
        m_sink.reset();
        m_buffer.reset();
    }

    QAudioDevice m_device;
    QAudioFormat m_format;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QAudioSink> m_sink;
};

} // namespace
} // namespace tessaro

extern "C" Q_DECL_EXPORT tessaro::AudioOutput* tessaro_create_audio_output() {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return nullptr;
    return new tessaro::QtAudioOutput(device);
}
