#include "desktop/Voice.h"

#include "desktop/Resources.h"
#include "presentation/VoiceClips.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

namespace tessaro {
namespace {

// The PCM bytes of a RIFF WAVE file: the payload of its "data" chunk.
QByteArray wavPayload(const QByteArray& wav) {
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE") return {};
    qsizetype at = 12;
    while (at + 8 <= wav.size()) {
        const QByteArray id = wav.mid(at, 4);
        const auto* p = reinterpret_cast<const uchar*>(wav.constData() + at + 4);
        const qsizetype size = p[0] | (p[1] << 8) | (p[2] << 16) | (qsizetype(p[3]) << 24);
        if (id == "data") return wav.mid(at + 8, std::min(size, wav.size() - at - 8));
        at += 8 + size + (size & 1);
    }
    return {};
}

} // namespace

Voice::Voice(QObject* parent) : QObject(parent) {}

// The audio device is opened with the first clip, not at start-up.
bool Voice::openSink() {
    if (m_triedDevice) return m_sink != nullptr;
    m_triedDevice = true;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return false;
    QAudioFormat format;
    format.setSampleRate(22050);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::UInt8);
    m_sink = std::make_unique<QAudioSink>(device, format);
    return true;
}

Voice::~Voice() {
    if (m_sink) m_sink->stop();
}

QByteArray Voice::pcm(const char* clip) {
    auto it = m_cache.find(clip);
    if (it == m_cache.end()) it = m_cache.insert(clip, wavPayload(resourceData(clip)));
    return *it;
}

void Voice::splay(std::string_view keyName) {
    const char* clip = clipForKeyName(keyName);
    if (!clip) return;
    m_played << clip;
    if (!openSink()) return;
    const QByteArray data = pcm(clip);
    if (data.isEmpty()) return;
    m_sink->stop();
    m_buffer.close();
    m_buffer.setData(data);
    m_buffer.open(QIODevice::ReadOnly);
    m_sink->start(&m_buffer);
}

} // namespace tessaro
