#pragma once
// Which keys give a keysym, and which keysym a key means, with several keyboard layouts (XKB
// groups). A grab of a key holds it in every group, so the hotkey grabs only the keys that give
// its character in the group in use; letters of another script fall back to the key's Latin
// group, then to the key's place on a US keyboard. No X11 here: the keymap is read elsewhere.
#include <cstdint>
#include <string>
#include <vector>

namespace tessaro::platform {

struct KeyGroups {
    std::uint8_t keycode = 0;
    std::string name;                               // the XKB key name: "AD06", "AB01"...
    std::vector<std::vector<std::uint32_t>> groups; // keysyms by group, then level
    int active = 0; // the group in use, as this key resolves it; -1 when it has none
};

// The key codes to grab for `keysym`, in this order of preference: keys giving it at their first
// two levels in the group in use; else in the first other group that has it; else at any level
// in the group in use; else, for a letter or digit, the key at its US place. Empty when none.
std::vector<std::uint8_t> keycodesFor(const std::vector<KeyGroups>& keyboard, std::uint32_t keysym);

// The virtual-key code a key stands for: its keysym in the group in use, else in the first group
// with one that has a code (a letter of another script reads as its Latin letter), else from its
// US place. 0 when none.
int virtualKeyOfKey(const std::vector<KeyGroups>& keyboard, std::uint8_t keycode);

// Which group a key resolves `group` to when it has fewer (XKB's out-of-range actions).
enum class GroupOverflow { Wrap, Clamp, Redirect };
int resolveGroup(int group, int groupCount, GroupOverflow action, int redirectTo);

} // namespace tessaro::platform
