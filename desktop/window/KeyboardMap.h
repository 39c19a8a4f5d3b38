#pragma once
// The keyboard map: Qt key events become the Win32 virtual-key codes that the settings file
// speaks, and virtual keys become calculator keys.
#include "engine/KeyTable.h"

#include <optional>

class QKeyEvent;

namespace tessaro {

namespace vk {
inline constexpr int Back = 0x08, Return = 0x0D, Control = 0x11, Escape = 0x1B, Next = 0x22,
                     End = 0x23, Numpad0 = 0x60, Multiply = 0x6A, Add = 0x6B, Subtract = 0x6D,
                     Decimal = 0x6E, Divide = 0x6F, F1 = 0x70, OemPlus = 0xBB, OemMinus = 0xBD,
                     OemPeriod = 0xBE, Oem2 = 0xBF, Oem4 = 0xDB, Oem5 = 0xDC, Oem6 = 0xDD;
}

// The virtual key of a Qt key event, 0 for keys the map does not know. Shifted symbols of the
// main keyboard count as their key (Shift+8 is 8).
int virtualKey(const QKeyEvent* event);
bool ctrlAlone(const QKeyEvent* event);

struct MappedKey {
    KeyId key;
    MouseButton button;
};

// A key pressed with Ctrl alone: the memory key it works, if any.
std::optional<KeyId> ctrlMemoryKey(int vk);
// Any other key: the calculator key it presses. The letters A to F count in hexadecimal only.
std::optional<MappedKey> plainKey(int vk, bool hexadecimal);

} // namespace tessaro
