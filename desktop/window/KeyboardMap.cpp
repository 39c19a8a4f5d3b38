#include "desktop/window/KeyboardMap.h"

#include <QKeyEvent>

namespace tessaro {

int virtualKey(const QKeyEvent* e) {
    const int k = e->key();
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    if (keypad) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9) return vk::Numpad0 + (k - Qt::Key_0);
        switch (k) {
        case Qt::Key_Plus: return vk::Add;
        case Qt::Key_Minus: return vk::Subtract;
        case Qt::Key_Asterisk: return vk::Multiply;
        case Qt::Key_Slash: return vk::Divide;
        case Qt::Key_Period:
        case Qt::Key_Comma: return vk::Decimal;
        case Qt::Key_Enter:
        case Qt::Key_Return: return vk::Return;
        default: break;
        }
    }
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return 0x30 + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return 0x41 + (k - Qt::Key_A);
    // clang-format off
    static constexpr struct {
        int qt;
        int vk;
    } kTable[] = {
        // Shifted digits of the main keyboard are their digit.
        {Qt::Key_Exclam, 0x31}, {Qt::Key_At, 0x32}, {Qt::Key_NumberSign, 0x33}, {Qt::Key_Dollar, 0x34},
        {Qt::Key_Percent, 0x35}, {Qt::Key_AsciiCircum, 0x36}, {Qt::Key_Ampersand, 0x37},
        {Qt::Key_Asterisk, 0x38}, {Qt::Key_ParenLeft, 0x39}, {Qt::Key_ParenRight, 0x30},
        {Qt::Key_Equal, vk::OemPlus}, {Qt::Key_Plus, vk::OemPlus}, {Qt::Key_Minus, vk::OemMinus},
        {Qt::Key_Underscore, vk::OemMinus}, {Qt::Key_Period, vk::OemPeriod}, {Qt::Key_Greater, vk::OemPeriod},
        {Qt::Key_Slash, vk::Oem2}, {Qt::Key_Question, vk::Oem2}, {Qt::Key_Backslash, vk::Oem5},
        {Qt::Key_Bar, vk::Oem5}, {Qt::Key_BracketLeft, vk::Oem4}, {Qt::Key_BraceLeft, vk::Oem4},
        {Qt::Key_BracketRight, vk::Oem6}, {Qt::Key_BraceRight, vk::Oem6}, {Qt::Key_Return, vk::Return},
        {Qt::Key_Enter, vk::Return}, {Qt::Key_PageDown, vk::Next}, {Qt::Key_End, vk::End},
        {Qt::Key_Backspace, vk::Back}, {Qt::Key_Escape, vk::Escape}, {Qt::Key_F1, vk::F1},
        {Qt::Key_Control, vk::Control},
    };
    // clang-format on
    for (const auto& t : kTable)
        if (t.qt == k) return t.vk;
    return 0;
}

bool ctrlAlone(const QKeyEvent* e) {
    return (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

std::optional<KeyId> ctrlMemoryKey(int v) {
    switch (v) {
    case vk::Add:
    case vk::OemPlus: return KeyId::madd;
    case vk::Subtract:
    case vk::OemMinus: return KeyId::msub;
    case vk::Multiply: return KeyId::msum;
    case vk::Divide: return KeyId::mdiv;
    case 0x43: return KeyId::mc;
    case 0x52:
    case vk::Return: return KeyId::mr;
    case 0x53: return KeyId::ms;
    default: return std::nullopt;
    }
}

std::optional<MappedKey> plainKey(int v, bool hexadecimal) {
    const auto left = MouseButton::Left;
    if (v >= 0x30 && v <= 0x39)
        return MappedKey{static_cast<KeyId>(static_cast<int>(KeyId::k0) + v - 0x30), left};
    if (v >= vk::Numpad0 && v <= vk::Numpad0 + 9)
        return MappedKey{static_cast<KeyId>(static_cast<int>(KeyId::k0) + v - vk::Numpad0), left};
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
    if (hexadecimal && v >= 0x41 && v <= 0x46)
        return MappedKey{static_cast<KeyId>(static_cast<int>(KeyId::ka) + v - 0x41), left};
    return std::nullopt;
}

} // namespace tessaro
