#include "desktop/voice/Voice.h"

#include "desktop/pictures/Resources.h"
#include "desktop/voice/VoiceTrace.h"
#include "presentation/VoiceClips.h"

#include <QCoreApplication>
#include <QLibrary>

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

Voice::Voice() = default;
Voice::~Voice() = default;

// The audio module, loaded with the first clip: beside the program in the build tree, in the
// program's own plugin folder once installed (found from the program's path, so that any prefix
// and an unpacked package work).
AudioOutput* Voice::output() {
    if (m_triedOutput) return m_output.get();
    m_triedOutput = true;
    const QString bin = QCoreApplication::applicationDirPath();
    for (const QString& dir : {bin, bin + QStringLiteral("/" TESSARO_AUDIO_MODULE_FROM_BIN)}) {
        QLibrary module(dir + "/tessaro_audio");
        if (auto create = reinterpret_cast<CreateAudioOutput>(module.resolve(kCreateAudioOutput))) {
            m_output.reset(create());
            break;
        }
    }
    return m_output.get();
}

QByteArray Voice::pcm(const char* clip) {
    auto it = m_cache.find(clip);
    if (it == m_cache.end()) it = m_cache.insert(clip, wavPayload(resourceData(clip)));
    return *it;
}

void Voice::splay(std::string_view keyName) {
    const char* clip = clipForKeyName(keyName);
    if (!clip) return;
    AudioOutput* out = output();
    const QByteArray data = pcm(clip);
    if (!out || data.isEmpty()) return;
    voiceTrace("clip", long(data.size()));
    out->play(data);
}

} // namespace tessaro
