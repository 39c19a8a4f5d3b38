#pragma once
// Windows virtual-key codes, which the settings file stores for the hotkey (49 is "1", 116 is
// F5, 17 is Ctrl), to X keysyms and back: one table both ways.
#include <cstdint>

namespace tessaro::platform {

// 0 when the code names no key the table knows.
std::uint32_t keysymForVirtualKey(int virtualKey);
// 0 when no virtual key gives the keysym. Upper- and lower-case letters give the same code.
int virtualKeyForKeysym(std::uint32_t keysym);

} // namespace tessaro::platform
