#pragma once
// What the desktop keeps for a top-level window of ours, and whether it has a notification area.
// No Qt and no X11 here; X11WindowState.h and the fakes implement them.
#include "platform/WindowId.h"

namespace tessaro::platform {

class WindowStates {
public:
    virtual ~WindowStates() = default;
    virtual void setAbove(WindowId window, bool on) = 0;
    virtual void setSkipTaskbar(WindowId window, bool on) = 0;
    // The states a window about to be shown for the first time starts with.
    virtual void setBeforeFirstShow(WindowId window, bool above, bool skipTaskbar) {
        if (above) setAbove(window, true);
        if (skipTaskbar) setSkipTaskbar(window, true);
    }
    // Asks the window manager to activate the window, as a pager does: also honoured by window
    // managers that refuse a new window the focus.
    virtual void requestActivation(WindowId /*window*/) {}
    // Gives the window the keyboard focus directly, where the window manager did not.
    virtual void setInputFocus(WindowId /*window*/) {}
};

class NotificationArea {
public:
    virtual ~NotificationArea() = default;
    // Whether a tray host runs now: without one, a window hidden to the tray is unreachable.
    virtual bool available() const = 0;
};

} // namespace tessaro::platform
