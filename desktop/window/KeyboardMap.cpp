/*
 * Turns a Qt key event into one virtual-key number and tells whether Ctrl is the sole modifier
 * held. Both functions read only the event and keep no state, so a press and its release are
 * translated separately.
 */
#include "desktop/window/KeyboardMap.h"

#include <QKeyEvent>

namespace tessaro {

int virtualKey(const QKeyEvent* e) {
    const int k = e->key();
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    // Keypad keys go first because the main-keyboard rules would claim them: a keypad * gives
    // Multiply here, while * without the keypad flag becomes Key0 + 8 in the table.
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
        // Other keypad keys, such as End with Num Lock off, fall through to the rules below.
        default: break;
        }
    }
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return vk::Key0 + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return vk::KeyA + (k - Qt::Key_A);
    // clang-format off
    static constexpr struct {
        int qt;
        int vk;
    } kTable[] = {
        // Shifted digits of the main keyboard are their digit.
        {Qt::Key_Exclam, vk::Key0 + 1}, {Qt::Key_At, vk::Key0 + 2}, {Qt::Key_NumberSign, vk::Key0 + 3},
        {Qt::Key_Dollar, vk::Key0 + 4}, {Qt::Key_Percent, vk::Key0 + 5}, {Qt::Key_AsciiCircum, vk::Key0 + 6},
        {Qt::Key_Ampersand, vk::Key0 + 7}, {Qt::Key_Asterisk, vk::Key0 + 8}, {Qt::Key_ParenLeft, vk::Key0 + 9},
        {Qt::Key_ParenRight, vk::Key0},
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
    // KeyboardInput::handle drops a 0 before recording the key as down.
    return 0;
}

// The keypad flag is masked out, so Ctrl with a keypad digit still passes, while Ctrl+Shift fails
// the exact comparison.
bool ctrlAlone(const QKeyEvent* e) {
    return (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

} // namespace tessaro
