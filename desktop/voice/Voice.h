#pragma once
// `splay`: plays a voice clip from the program's resources, asynchronously; a new clip cuts
// the one still sounding. Without an audio device, or without the audio module, it is silent.
#include "desktop/voice/AudioOutput.h"

#include <QByteArray>
#include <QHash>
#include <memory>
#include <string_view>

namespace tessaro {

class Voice {
public:
    Voice();
    ~Voice();
    void splay(std::string_view keyName);

private:
    QByteArray pcm(const char* clip);
    AudioOutput* output();

    std::unique_ptr<AudioOutput> m_output;
    bool m_triedOutput = false;
    QHash<QString, QByteArray> m_cache;
};

} // namespace tessaro
