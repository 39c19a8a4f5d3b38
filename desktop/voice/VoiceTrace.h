#pragma once
// Where a key's time goes on its way to the loudspeaker, for the voice tests: with
// TESSARO_VOICE_TRACE naming a file, each step appends "SECONDS STEP VALUE FAULTS", SECONDS on
// the monotonic clock (the one the X server stamps its events with), FAULTS the calling
// thread's major page faults so far (a page read from the disk stalls that thread). Header-only:
// the audio module writes to the same file through its own copy. Without the variable, one
// look at the environment, then nothing.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace tessaro {

inline void voiceTrace(const char* step, long value) {
    static std::FILE* const file = [] {
        const char* path = std::getenv("TESSARO_VOICE_TRACE");
        return path && *path ? std::fopen(path, "a") : nullptr;
    }();
    if (!file) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    // One write a line: the window's thread and the sound thread share the file.
    std::fprintf(file, "%.4f %s %ld %ld\n", double(now.tv_sec) + double(now.tv_nsec) / 1e9, step,
                 value, long(usage.ru_majflt));
    std::fflush(file);
}

} // namespace tessaro
