#pragma once
// Windows virtual-key codes: the settings file stores the hotkey's key as one (49 is the key 1,
// 116 is F5, 17 is Ctrl) and the keyboard map speaks them. Their one home; below, the codes to X
// keysyms and back, one table both ways.
#include <cstdint>

namespace tessaro {

namespace vk {
// The Win32 names without their VK_ prefix. Digits and letters run in order from Key0 and KeyA.
inline constexpr int Back = 0x08, Tab = 0x09, Clear = 0x0C, Return = 0x0D, Shift = 0x10,
                     Control = 0x11, Menu = 0x12 /* Alt */, Pause = 0x13, Capital = 0x14,
                     Escape = 0x1B, Space = 0x20, Prior = 0x21, Next = 0x22, End = 0x23,
                     Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28,
                     Snapshot = 0x2C, Insert = 0x2D, Delete = 0x2E, Help = 0x2F, Key0 = 0x30,
                     Key9 = 0x39, KeyA = 0x41, KeyC = 0x43, KeyF = 0x46, KeyR = 0x52, KeyS = 0x53,
                     KeyZ = 0x5A, LWin = 0x5B, RWin = 0x5C, Apps = 0x5D, Numpad0 = 0x60,
                     Numpad9 = 0x69, Multiply = 0x6A, Add = 0x6B, Separator = 0x6C, Subtract = 0x6D,
                     Decimal = 0x6E, Divide = 0x6F, F1 = 0x70, F24 = 0x87, NumLock = 0x90,
                     Scroll = 0x91, Oem1 = 0xBA, OemPlus = 0xBB, OemComma = 0xBC, OemMinus = 0xBD,
                     OemPeriod = 0xBE, Oem2 = 0xBF, Oem3 = 0xC0, Oem4 = 0xDB, Oem5 = 0xDC,
                     Oem6 = 0xDD, Oem7 = 0xDE;
} // namespace vk

namespace platform {

// 0 when the code names no key the table knows.
std::uint32_t keysymForVirtualKey(int virtualKey);
// 0 when no virtual key gives the keysym. Upper- and lower-case letters give the same code.
int virtualKeyForKeysym(std::uint32_t keysym);

} // namespace platform
} // namespace tessaro
