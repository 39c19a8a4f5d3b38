#pragma once
// EWMH window states on X11, kept apart from Qt (Xlib and xcb macros clash with Qt's names).
#include <cstdint>

namespace tessaro::x11 {

// Asks the window manager to set or clear a _NET_WM_STATE atom ("_NET_WM_STATE_ABOVE",
// "_NET_WM_STATE_SKIP_TASKBAR") on a mapped window. Does nothing without a connection.
void setWindowState(void* xcbConnection, uint32_t window, const char* stateAtom, bool on);

// Reads whether the window carries the state atom now.
bool hasWindowState(void* xcbConnection, uint32_t window, const char* stateAtom);

} // namespace tessaro::x11
