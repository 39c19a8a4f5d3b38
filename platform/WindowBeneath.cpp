#include "platform/WindowBeneath.h"

#include <algorithm>
#include <cctype>

namespace tessaro::platform {
namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Terminals are told by WM_CLASS: every emulator sets it, it needs no process on this host (as
// _NET_WM_PID would), and it names the program rather than the title the shell changes. Known
// names, plus the common "...term" and "...terminal" endings that newer emulators keep.
bool isTerminalName(std::string_view name) {
    static constexpr std::string_view kKnown =
        " xterm uxterm urxvt rxvt konsole gnome-terminal gnome-terminal-server xfce4-terminal"
        " lxterminal alacritty kitty tilix terminator st st-256color qterminal mate-terminal"
        " terminology sakura foot guake org.gnome.console ";
    const std::string n = lower(name);
    if (n.empty()) return false;
    if (kKnown.find(" " + n + " ") != std::string_view::npos) return true;
    return endsWith(n, "term") || n.find("terminal") != std::string::npos;
}

} // namespace

bool isCandidate(const WindowFacts& f, bool skipAbove) {
    return f.viewable && !f.hidden && !f.overrideRedirect && !f.title.empty() &&
           f.title != kProgramTitle && !(skipAbove && f.above);
}

std::optional<WindowId> pickBeneath(const std::vector<WindowId>& topFirst,
                                    const std::function<WindowFacts(WindowId)>& factsOf,
                                    bool skipAbove) {
    for (size_t i = 1; i < topFirst.size(); ++i)
        if (isCandidate(factsOf(topFirst[i]), skipAbove)) return topFirst[i];
    return std::nullopt;
}

bool isTerminalClass(std::string_view instance, std::string_view className) {
    return isTerminalName(instance) || isTerminalName(className);
}

} // namespace tessaro::platform
