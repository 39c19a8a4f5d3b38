#pragma once
// The window beneath the calculator: found by walking the stacking order from the top, then
// focused, typed into and sent keys. No Qt and no X11 here; X11WindowBeneath and
// FakeWindowBeneath implement it.
#include "platform/WindowId.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::platform {

// Every window of the program carries this title; the walk passes over it.
inline constexpr std::string_view kProgramTitle = "Tessaro";

class WindowBeneath {
public:
    virtual ~WindowBeneath() = default;

    // The first suitable window below the top one, if any. `skipAbove` also passes over
    // windows kept above the others.
    virtual std::optional<WindowId> find(bool skipAbove) = 0;
    // Raises it and gives it the keyboard focus.
    virtual void activate(WindowId window) = 0;
    // Whether the keyboard focus is still in it: a click on the calculator takes it away.
    virtual bool hasFocus(WindowId window) = 0;
    // Types UTF-8 text into the focused control of `window` (activate it first), the keys
    // `msPerKey` milliseconds apart so the receiving toolkit keeps up. One key alone goes out
    // without waiting: a caller that paces the keys itself never blocks.
    virtual void typeText(WindowId window, std::string_view utf8, int msPerKey) = 0;
    // Presses a key sequence such as "ctrl+v", "ctrl+c", "space" or "Return", after letting go
    // of modifiers the user may still hold.
    virtual void sendKeys(WindowId window, std::string_view sequence) = 0;
    // A terminal emulator: Ctrl+C there interrupts the program running in it.
    virtual bool isTerminal(WindowId window) = 0;
    // Whether the highlighted text (X11's PRIMARY selection) is the program's of `window`, not
    // one left highlighted in another program; any connection of that program counts.
    virtual bool holdsHighlight(WindowId window) = 0;
    // Windows of programs that are not X11 clients are out of sight (XWayland).
    virtual bool partOfTheDesktopHidden() { return false; }
};

// What the walk needs to know of one window.
struct WindowFacts {
    bool viewable = false;
    bool hidden = false;           // _NET_WM_STATE_HIDDEN
    bool above = false;            // _NET_WM_STATE_ABOVE
    bool overrideRedirect = false; // menus and tooltips, seen only without a window manager
    std::string title;
};

bool isCandidate(const WindowFacts& facts, bool skipAbove);

// The walk over windows given top first: the top one is never a candidate; `factsOf` is asked
// only until a candidate turns up.
std::optional<WindowId> pickBeneath(const std::vector<WindowId>& topFirst,
                                    const std::function<WindowFacts(WindowId)>& factsOf,
                                    bool skipAbove);

// Whether a WM_CLASS (instance and class names) belongs to a terminal emulator.
bool isTerminalClass(std::string_view instance, std::string_view className);

// Whether the process `pid` is a terminal emulator: it holds the master side of a
// pseudo-terminal, or a child of it leads a session on one. None when the process cannot be
// seen under `procRoot`.
std::optional<bool> runsTerminal(int pid, const std::string& procRoot = "/proc");

} // namespace tessaro::platform
