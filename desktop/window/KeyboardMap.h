#pragma once
// Qt key events become the Win32 virtual-key codes that the settings file speaks; which
// calculator key a code presses is in presentation/KeyboardKeys.
#include "platform/VirtualKeys.h"
#include "presentation/KeyboardKeys.h"

class QKeyEvent;

namespace tessaro {

// The virtual key of a Qt key event, 0 for keys the map does not know. Shifted symbols of the
// main keyboard count as their key (Shift+8 is 8).
int virtualKey(const QKeyEvent* event);
bool ctrlAlone(const QKeyEvent* event);

} // namespace tessaro
