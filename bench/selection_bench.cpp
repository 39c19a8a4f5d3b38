// The grab's read of the clipboard, from a real owner (xclip) on the X server of $DISPLAY
// (bench/grab.sh runs it under Xvfb): a selection of 1, 10 and 50 MB of numbers, read with the
// calculator's limit (refused whole past it) and read in full (how the reading itself scales).
// Each read is pumped as the event loop does: when the socket is readable.
#include "desktop/integration/WindowBeneathLink.h"
#include "platform/X11Selection.h"

#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <fstream>
#include <string>

extern char** environ;

namespace {

using tessaro::x11::X11SelectionReader;

// A column of numbers of about `mb` megabytes, in a file of its own.
std::string numbersFile(int mb) {
    const std::string path = "/tmp/tessaro-grab-bench-" + std::to_string(mb) + ".txt";
    std::ofstream out(path, std::ios::binary);
    const std::string line = "12345.25\n";
    for (long long written = 0; written < mb * 1000000LL; written += line.size())
        out << line;
    return path;
}

// xclip owning the clipboard with that file, in the foreground until it is ended.
pid_t serve(const std::string& path) {
    const char* argv[] = {"xclip", "-quiet",     "-selection", "clipboard",
                          "-i",    path.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xclip", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return 0;
    return pid;
}

bool clipboardOwned() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    auto atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 9, "CLIPBOARD"), nullptr);
    auto owner =
        atom ? xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr)
             : nullptr;
    const bool owned = owner && owner->owner != XCB_NONE;
    free(owner);
    free(atom);
    xcb_disconnect(c);
    return owned;
}

X11SelectionReader::Result readOnce(X11SelectionReader& reader, std::size_t limit) {
    X11SelectionReader::Result result;
    bool done = false;
    reader.read(false, limit, 1000, [&](X11SelectionReader::Result r) {
        result = std::move(r);
        done = true;
    });
    while (!done) {
        pollfd p{reader.fd(), POLLIN, 0};
        poll(&p, 1, 50);
        reader.pump();
    }
    return result;
}

void grab(benchmark::State& state, bool whole) {
    const int mb = static_cast<int>(state.range(0));
    const std::string path = numbersFile(mb);
    const pid_t owner = serve(path);
    auto reader = X11SelectionReader::open();
    if (!owner || !reader) {
        state.SkipWithError("no X display or no xclip");
        return;
    }
    // xclip has read the file once it owns the clipboard.
    while (!clipboardOwned())
        usleep(10000);
    const std::size_t limit = whole ? std::size_t(1) << 30 : tessaro::OutputSequencer::kGrabLimit;
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto r = readOnce(*reader, limit);
        bytes = r.text.size();
        benchmark::DoNotOptimize(r);
        if (r.outcome !=
            (whole ? X11SelectionReader::Outcome::Text : X11SelectionReader::Outcome::TooLarge)) {
            static const char* names[] = {"text", "nothing", "too large", "stalled"};
            const std::string error =
                std::string("unexpected outcome: ") + names[static_cast<int>(r.outcome)];
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["bytes_kept"] = static_cast<double>(bytes);
    kill(owner, SIGTERM);
    waitpid(owner, nullptr, 0);
    std::remove(path.c_str());
}

void BM_GrabRefusedPastTheLimit(benchmark::State& state) { grab(state, false); }
void BM_GrabReadWhole(benchmark::State& state) { grab(state, true); }

// One refusal per owner: the owner of a refused incremental transfer is busy sending (and us
// throwing away) the rest for a while.
BENCHMARK(BM_GrabRefusedPastTheLimit)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrabReadWhole)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
