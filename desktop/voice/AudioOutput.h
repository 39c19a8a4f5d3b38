#pragma once
// The sound device behind `splay`. It lives in a module of its own (tessaro_audio), loaded with
// the first clip, so that start-up does not load the sound server's client library.
#include <QByteArray>

namespace tessaro {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Plays 8-bit mono PCM at 22050 Hz, cutting a clip still sounding.
    virtual void play(const QByteArray& pcm) = 0;
};

// The module's one entry: null when its sound thread cannot start.
using CreateAudioOutput = AudioOutput* (*)();
inline constexpr const char* kCreateAudioOutput = "tessaro_create_audio_output";

} // namespace tessaro
