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
    {0x08, XK_BackSpace},   {0x09, XK_Tab},         {0x0C, XK_Clear},
    {0x0D, XK_Return},      {0x0D, XK_KP_Enter},    {0x10, XK_Shift_L},
    {0x10, XK_Shift_R},     {0x11, XK_Control_L},   {0x11, XK_Control_R},
    {0x12, XK_Alt_L},       {0x12, XK_Alt_R},       {0x13, XK_Pause},
    {0x14, XK_Caps_Lock},   {0x1B, XK_Escape},      {0x20, XK_space},
    {0x21, XK_Prior},       {0x22, XK_Next},        {0x23, XK_End},
    {0x24, XK_Home},        {0x25, XK_Left},        {0x26, XK_Up},
    {0x27, XK_Right},       {0x28, XK_Down},        {0x2C, XK_Print},
    {0x2D, XK_Insert},      {0x2E, XK_Delete},      {0x2F, XK_Help},
    {0x5B, XK_Super_L},     {0x5C, XK_Super_R},     {0x5D, XK_Menu},
    {0x6A, XK_KP_Multiply}, {0x6B, XK_KP_Add},      {0x6C, XK_KP_Separator},
    {0x6D, XK_KP_Subtract}, {0x6E, XK_KP_Decimal},  {0x6F, XK_KP_Divide},
    {0x90, XK_Num_Lock},    {0x91, XK_Scroll_Lock}, {0xBA, XK_semicolon},
    {0xBB, XK_equal},       {0xBC, XK_comma},       {0xBD, XK_minus},
    {0xBE, XK_period},      {0xBF, XK_slash},       {0xC0, XK_grave},
    {0xDB, XK_bracketleft}, {0xDC, XK_backslash},   {0xDD, XK_bracketright},
    {0xDE, XK_apostrophe},
};

// Runs of codes that follow runs of keysyms one to one.
struct KeyRange {
    int firstVk, lastVk;
    std::uint32_t firstKeysym;
};

constexpr KeyRange kRanges[] = {
    {0x30, 0x39, XK_0},    // digits of the main keyboard
    {0x41, 0x5A, XK_a},    // letters: grabbing the lower-case keysym finds the key
    {0x41, 0x5A, XK_A},    // and the upper case reads back as the same code
    {0x60, 0x69, XK_KP_0}, // keypad digits
    {0x70, 0x87, XK_F1},   // F1 .. F24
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
