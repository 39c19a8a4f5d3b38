#pragma once
// EWMH window states on X11, kept apart from Qt (Xlib and xcb macros clash with Qt's names).
#include <cstdint>

namespace tessaro::x11 {

// Asks the window manager to set or clear one or two _NET_WM_STATE atoms
// ("_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR") of a window. Does nothing without a
// connection.
void setWindowStates(void* xcbConnection, uint32_t window, const char* first, const char* second, bool on);
inline void setWindowState(void* xcbConnection, uint32_t window, const char* state, bool on) {
    setWindowStates(xcbConnection, window, state, nullptr, on);
}

// Asks the window manager to activate the window as a pager would (source 2): window managers
// that refuse a new window the focus still honour that request.
void requestActivation(void* xcbConnection, uint32_t window);
// Gives the window the keyboard focus directly: for a display without a window manager, or
// one that ignored the request.
void setInputFocus(void* xcbConnection, uint32_t window);

} // namespace tessaro::x11
