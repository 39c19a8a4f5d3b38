#pragma once
// EWMH window states on X11, kept apart from Qt (Xlib and xcb macros clash with Qt's names).
#include "platform/WindowStates.h"

#include <cstdint>

namespace tessaro::x11 {

// Asks the window manager to set or clear one or two _NET_WM_STATE atoms
// ("_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR") of a window; a window not mapped yet
// also gets them in its property. Does nothing without a connection.
void setWindowStates(void* xcbConnection, uint32_t window, const char* first, const char* second,
                     bool on);
inline void setWindowState(void* xcbConnection, uint32_t window, const char* state, bool on) {
    setWindowStates(xcbConnection, window, state, nullptr, on);
}

// Asks the window manager to activate the window as a pager would (source 2): window managers
// that refuse a new window the focus still honour that request.
void requestActivation(void* xcbConnection, uint32_t window);
// Gives the window the keyboard focus directly: for a display without a window manager, or
// one that ignored the request.
void setInputFocus(void* xcbConnection, uint32_t window);

// The seams over the functions above, on an xcb_connection_t* (Qt's).
class X11WindowStates : public platform::WindowStates {
public:
    explicit X11WindowStates(void* xcbConnection);
    void setAbove(platform::WindowId window, bool on) override;
    void setSkipTaskbar(platform::WindowId window, bool on) override;
    // One round trip: start-up waits for it.
    void setBeforeFirstShow(platform::WindowId window, bool above, bool skipTaskbar) override;
    void requestActivation(platform::WindowId window) override {
        x11::requestActivation(m_connection, window);
    }
    void setInputFocus(platform::WindowId window) override {
        x11::setInputFocus(m_connection, window);
    }

private:
    void* m_connection;
};

class X11NotificationArea : public platform::NotificationArea {
public:
    X11NotificationArea(void* xcbConnection, int screen);
    bool available() const override;

private:
    void* m_connection;
    int m_screen;
};

} // namespace tessaro::x11
