#include "platform/WindowBeneath.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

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

// Where the process cannot be seen, terminals are told by WM_CLASS: it names the program rather
// than the title the shell changes. Known names, plus the common "...term" and "...terminal"
// endings that newer emulators keep.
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

struct ProcessFacts {
    int parent = 0;
    int session = 0;
    int tty = 0;
};

// Fields 4, 6 and 7 of /proc/PID/stat, read after the command name, which may hold anything.
std::optional<ProcessFacts> processFacts(const std::string& statPath) {
    std::ifstream in(statPath);
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(line.substr(close + 1));
    std::string state;
    int group = 0;
    ProcessFacts f;
    if (!(fields >> state >> f.parent >> group >> f.session >> f.tty)) return std::nullopt;
    return f;
}

// The slave side of a Unix 98 pseudo-terminal: majors 136 to 143.
bool onPseudoTerminal(int tty) {
    const int major = (tty >> 8) & 0xfff;
    return major >= 136 && major <= 143;
}

bool isNumber(const char* name) {
    return *name && std::all_of(name, name + std::strlen(name),
                                [](char ch) { return ch >= '0' && ch <= '9'; });
}

} // namespace

std::optional<bool> runsTerminal(int pid, const std::string& procRoot) {
    if (pid <= 0) return std::nullopt;
    const std::string self = procRoot + "/" + std::to_string(pid);
    if (access(self.c_str(), F_OK) != 0) return std::nullopt;
    // The master side, when its descriptors may be read (the user's own programs).
    if (DIR* fds = opendir((self + "/fd").c_str())) {
        bool master = false;
        while (dirent* e = readdir(fds)) {
            char target[256];
            const std::string link = self + "/fd/" + e->d_name;
            const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
            if (n <= 0) continue;
            const std::string_view t(target, static_cast<size_t>(n));
            if (t.size() >= 4 && t.substr(t.size() - 4) == "ptmx") {
                master = true;
                break;
            }
        }
        closedir(fds);
        if (master) return true;
    }
    // A child that leads its own session on a pseudo-terminal: the shell or the command the
    // terminal runs. A program merely started from a terminal has children on that terminal
    // too, but in its session, not leading their own.
    DIR* all = opendir(procRoot.c_str());
    if (!all) return std::nullopt;
    bool found = false;
    while (dirent* e = readdir(all)) {
        if (!isNumber(e->d_name)) continue;
        auto f = processFacts(procRoot + "/" + e->d_name + "/stat");
        if (f && f->parent == pid && f->session == std::atoi(e->d_name) &&
            onPseudoTerminal(f->tty)) {
            found = true;
            break;
        }
    }
    closedir(all);
    return found;
}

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
