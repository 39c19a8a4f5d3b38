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
    explicit QtAudioOutput(const QAudioDevice& device) {
        QAudioFormat format;
        format.setSampleRate(22050);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::UInt8);
        m_sink = std::make_unique<QAudioSink>(device, format);
    }
    ~QtAudioOutput() override { m_sink->stop(); }

    void play(const QByteArray& pcm) override {
        m_sink->stop();
        m_buffer.close();
        m_buffer.setData(pcm);
        m_buffer.open(QIODevice::ReadOnly);
        m_sink->start(&m_buffer);
    }

private:
    std::unique_ptr<QAudioSink> m_sink;
    QBuffer m_buffer;
};

} // namespace
} // namespace tessaro

extern "C" Q_DECL_EXPORT tessaro::AudioOutput* tessaro_create_audio_output() {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return nullptr;
    return new tessaro::QtAudioOutput(device);
}
