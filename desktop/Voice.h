#pragma once
// `splay`: plays a voice clip from the program's resources, asynchronously; a new clip cuts
// the one still sounding. Without an audio device the voice is silent.
#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <memory>
#include <string_view>

class QAudioSink;

namespace tessaro {

class Voice : public QObject {
    Q_OBJECT
public:
    explicit Voice(QObject* parent = nullptr);
    ~Voice() override;
    void splay(std::string_view keyName);
    // The clips played so far, by resource name (for tests and the headless run).
    const QStringList& played() const { return m_played; }

private:
    QByteArray pcm(const char* clip);
    bool openSink();
    std::unique_ptr<QAudioSink> m_sink;
    QBuffer m_buffer;
    QHash<QString, QByteArray> m_cache;
    QStringList m_played;
    bool m_triedDevice = false;
};

} // namespace tessaro
