/*
 * Translates virtual-key codes into calculator keys and reads the hotkey's code from the settings.
 * `ctrlMemoryKey` and `plainKey` are separate maps, so one code can mean different keys: Multiply
 * gives `msum` in the first and `ksum` in the second. Both return nothing for a code they do not
 * map.
 */
#include "presentation/KeyboardKeys.h"

#include "platform/VirtualKeys.h"

namespace tessaro {
namespace {

// Relies on `KeyId` listing `k0` to `k9`, and `ka` onwards for the hexadecimal digits, in
// consecutive order. There is no range check here; callers bound `steps` first.
KeyId keyAfter(KeyId first, int steps) {
    return static_cast<KeyId>(static_cast<int>(first) + steps);
}

} // namespace

std::optional<KeyId> ctrlMemoryKey(int v) {
    switch (v) {
    case vk::Add:
    case vk::OemPlus: return KeyId::madd;
    case vk::Subtract:
    case vk::OemMinus: return KeyId::msub;
    case vk::Multiply: return KeyId::msum;
    case vk::Divide: return KeyId::mdiv;
    case vk::KeyC: return KeyId::mc;
    case vk::KeyR:
    case vk::Return: return KeyId::mr;
    case vk::KeyS: return KeyId::ms;
    default: return std::nullopt;
    }
}

std::optional<MappedKey> plainKey(int v, bool hexadecimal) {
    const auto left = MouseButton::Left;
    // The offset within the row picks the digit: `Key0 + 7` is seven steps after `k0`.
    if (v >= vk::Key0 && v <= vk::Key9) return MappedKey{keyAfter(KeyId::k0, v - vk::Key0), left};
    if (v >= vk::Numpad0 && v <= vk::Numpad9)
        return MappedKey{keyAfter(KeyId::k0, v - vk::Numpad0), left};
    switch (v) {
    case vk::OemPeriod:
    case vk::Decimal: return MappedKey{KeyId::kp, left};
    case vk::Oem5: return MappedKey{KeyId::kzf, left};
    case vk::Add:
    case vk::OemPlus: return MappedKey{KeyId::kadd, left};
    case vk::Subtract:
    case vk::OemMinus: return MappedKey{KeyId::ksub, left};
    case vk::Multiply: return MappedKey{KeyId::ksum, left};
    case vk::Divide: return MappedKey{KeyId::kdiv, left};
    case vk::Return: return MappedKey{KeyId::kdy, left};
    case vk::Next: return MappedKey{KeyId::c, left};
    case vk::End: return MappedKey{KeyId::ce, left};
    case vk::Back: return MappedKey{KeyId::tg, left};
    // The shift keys act at once, as their right button does.
    case vk::Oem4: return MappedKey{KeyId::k_shl, MouseButton::Right};
    case vk::Oem6: return MappedKey{KeyId::k_shr, MouseButton::Right};
    default: break;
    }
    // With `hexadecimal` off, letters fall through to no key; with it on, `KeyC` lands two steps
    // after `ka`.
    if (hexadecimal && v >= vk::KeyA && v <= vk::KeyF)
        return MappedKey{keyAfter(KeyId::ka, v - vk::KeyA), left};
    return std::nullopt;
}

int hotkeyKeyCode(const Settings& settings) {
    // The limits sit one outside 0 to 0xFFFF at either end.
    const auto code = clampedWholeNumber(settings.Device_HotKey_char, -1, 0x10000);
    return code ? static_cast<int>(*code) : vk::Key0 + 1;
}

} // namespace tessaro
