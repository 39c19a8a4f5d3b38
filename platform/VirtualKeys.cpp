#include "platform/VirtualKeys.h"

#include <X11/keysym.h>

namespace tessaro::platform {
namespace {

struct KeyRow {
    int vk;
    std::uint32_t keysym;
};

// Where a code has several keysyms, the first row is the one grabbed; every row reads back.
constexpr KeyRow kRows[] = {
    {vk::Back, XK_BackSpace},
    {vk::Tab, XK_Tab},
    {vk::Clear, XK_Clear},
    {vk::Return, XK_Return},
    {vk::Return, XK_KP_Enter},
    {vk::Shift, XK_Shift_L},
    {vk::Shift, XK_Shift_R},
    {vk::Control, XK_Control_L},
    {vk::Control, XK_Control_R},
    {vk::Menu, XK_Alt_L},
    {vk::Menu, XK_Alt_R},
    {vk::Pause, XK_Pause},
    {vk::Capital, XK_Caps_Lock},
    {vk::Escape, XK_Escape},
    {vk::Space, XK_space},
    {vk::Prior, XK_Prior},
    {vk::Next, XK_Next},
    {vk::End, XK_End},
    {vk::Home, XK_Home},
    {vk::Left, XK_Left},
    {vk::Up, XK_Up},
    {vk::Right, XK_Right},
    {vk::Down, XK_Down},
    {vk::Snapshot, XK_Print},
    {vk::Insert, XK_Insert},
    {vk::Delete, XK_Delete},
    {vk::Help, XK_Help},
    {vk::LWin, XK_Super_L},
    {vk::RWin, XK_Super_R},
    {vk::Apps, XK_Menu},
    {vk::Multiply, XK_KP_Multiply},
    {vk::Add, XK_KP_Add},
    {vk::Separator, XK_KP_Separator},
    {vk::Subtract, XK_KP_Subtract},
    {vk::Decimal, XK_KP_Decimal},
    {vk::Divide, XK_KP_Divide},
    {vk::NumLock, XK_Num_Lock},
    {vk::Scroll, XK_Scroll_Lock},
    {vk::Oem1, XK_semicolon},
    {vk::OemPlus, XK_equal},
    {vk::OemComma, XK_comma},
    {vk::OemMinus, XK_minus},
    {vk::OemPeriod, XK_period},
    {vk::Oem2, XK_slash},
    {vk::Oem3, XK_grave},
    {vk::Oem4, XK_bracketleft},
    {vk::Oem5, XK_backslash},
    {vk::Oem6, XK_bracketright},
    {vk::Oem7, XK_apostrophe},
};

// Runs of codes that follow runs of keysyms one to one.
struct KeyRange {
    int firstVk, lastVk;
    std::uint32_t firstKeysym;
};

constexpr KeyRange kRanges[] = {
    {vk::Key0, vk::Key9, XK_0},          // digits of the main keyboard
    {vk::KeyA, vk::KeyZ, XK_a},          // letters: grabbing the lower-case keysym finds the key
    {vk::KeyA, vk::KeyZ, XK_A},          // and the upper case reads back as the same code
    {vk::Numpad0, vk::Numpad9, XK_KP_0}, // keypad digits
    {vk::F1, vk::F24, XK_F1},            // F1 .. F24
};

} // namespace

std::uint32_t keysymForVirtualKey(int virtualKey) {
    for (const KeyRange& r : kRanges)
        if (virtualKey >= r.firstVk && virtualKey <= r.lastVk)
            return r.firstKeysym + static_cast<std::uint32_t>(virtualKey - r.firstVk);
    for (const KeyRow& row : kRows)
        if (row.vk == virtualKey) return row.keysym;
    return 0;
}

int virtualKeyForKeysym(std::uint32_t keysym) {
    for (const KeyRange& r : kRanges) {
        const std::uint32_t count = static_cast<std::uint32_t>(r.lastVk - r.firstVk);
        if (keysym >= r.firstKeysym && keysym <= r.firstKeysym + count)
            return r.firstVk + static_cast<int>(keysym - r.firstKeysym);
    }
    for (const KeyRow& row : kRows)
        if (row.keysym == keysym) return row.vk;
    return 0;
}

} // namespace tessaro::platform
