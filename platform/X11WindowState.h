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

} // namespace tessaro::x11
