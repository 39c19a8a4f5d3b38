/*
 * Searches a keyboard table in both directions, from keysym to key codes and from key code to
 * virtual-key code. Both searches try the group in use first, then the other groups, and end at
 * the key's place on a US keyboard. They share groupOf, which makes a missing group an ordinary
 * miss, and kUsPlaces, read by symbol one way and by key name the other. resolveGroup stands apart
 * as plain arithmetic on group numbers.
 */
#include "platform/KeyGroups.h"

#include "platform/VirtualKeys.h"

#include <algorithm>
#include <string_view>

namespace tessaro::platform {
namespace {

struct Place {
    char symbol; // upper-case letter or digit
    const char* key;
};

// The US keyboard's letters and digits, by XKB key name.
constexpr Place kUsPlaces[] = {
    {'1', "AE01"}, {'2', "AE02"}, {'3', "AE03"}, {'4', "AE04"}, {'5', "AE05"}, {'6', "AE06"},
    {'7', "AE07"}, {'8', "AE08"}, {'9', "AE09"}, {'0', "AE10"}, {'Q', "AD01"}, {'W', "AD02"},
    {'E', "AD03"}, {'R', "AD04"}, {'T', "AD05"}, {'Y', "AD06"}, {'U', "AD07"}, {'I', "AD08"},
    {'O', "AD09"}, {'P', "AD10"}, {'A', "AC01"}, {'S', "AC02"}, {'D', "AC03"}, {'F', "AC04"},
    {'G', "AC05"}, {'H', "AC06"}, {'J', "AC07"}, {'K', "AC08"}, {'L', "AC09"}, {'Z', "AB01"},
    {'X', "AB02"}, {'C', "AB03"}, {'V', "AB04"}, {'B', "AB05"}, {'N', "AB06"}, {'M', "AB07"},
};

// The search covers the first `upTo` levels or all there are if fewer, so SIZE_MAX means every
// level.
bool gives(const std::vector<std::uint32_t>& levels, std::uint32_t keysym, size_t upTo) {
    const size_t n = std::min(levels.size(), upTo);
    return std::find(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(n), keysym) !=
           levels.begin() + static_cast<std::ptrdiff_t>(n);
}

// Null covers both an active group of -1 and a group number this key lacks, since keys may have
// different group counts.
const std::vector<std::uint32_t>* groupOf(const KeyGroups& k, int group) {
    if (group < 0 || static_cast<size_t>(group) >= k.groups.size()) return nullptr;
    return &k.groups[static_cast<size_t>(group)];
}

} // namespace

int resolveGroup(int group, int groupCount, GroupOverflow action, int redirectTo) {
    if (groupCount <= 0) return -1;
    if (group >= 0 && group < groupCount) return group;
    switch (action) {
    case GroupOverflow::Clamp: return group < 0 ? 0 : groupCount - 1;
    case GroupOverflow::Redirect:
        return redirectTo >= 0 && redirectTo < groupCount ? redirectTo : 0;
    case GroupOverflow::Wrap: break;
    }
    // The remainder of a negative number is negative in C++, hence the added count: -1 of 3 groups
    // gives -1, then 2; group 5 gives 2.
    return ((group % groupCount) + groupCount) % groupCount;
}

std::vector<std::uint8_t> keycodesFor(const std::vector<KeyGroups>& keyboard,
                                      std::uint32_t keysym) {
    std::vector<std::uint8_t> out;
    // Keys whose `group` (the active one when -1) gives the keysym within `levels`.
    auto collect = [&](int group, size_t levels) {
        for (const KeyGroups& k : keyboard)
            if (const auto* g = groupOf(k, group < 0 ? k.active : group);
                g && gives(*g, keysym, levels))
                if (std::find(out.begin(), out.end(), k.keycode) == out.end())
                    out.push_back(k.keycode);
        // A pass that finds anything ends the search, so each later pass starts with an empty
        // list.
        return !out.empty();
    };
    if (collect(-1, 2)) return out;
    size_t groups = 0;
    for (const KeyGroups& k : keyboard)
        groups = std::max(groups, k.groups.size());
    for (size_t g = 0; g < groups; ++g)
        if (collect(static_cast<int>(g), 2)) return out;
    if (collect(-1, SIZE_MAX)) return out;
    // A letter or digit no group has, as with a single Russian layout: the key at its US place.
    const int vk = virtualKeyForKeysym(keysym);
    // Symbols in the table are unique, so one place matches at most: a code of 'Q' selects the
    // keys named AD01.
    for (const Place& p : kUsPlaces)
        if (vk == p.symbol)
            for (const KeyGroups& k : keyboard)
                if (k.name == p.key) out.push_back(k.keycode);
    return out;
}

int virtualKeyOfKey(const std::vector<KeyGroups>& keyboard, std::uint8_t keycode) {
    const auto key = std::find_if(keyboard.begin(), keyboard.end(),
                                  [&](const KeyGroups& k) { return k.keycode == keycode; });
    if (key == keyboard.end()) return 0;
    // Looks at the first level alone; 0 stands for no group, an empty one or a keysym without a
    // code, and sends the caller on to the next choice.
    auto first = [](const std::vector<std::uint32_t>* g) {
        return g && !g->empty() ? virtualKeyForKeysym(g->front()) : 0;
    };
    if (int vk = first(groupOf(*key, key->active))) return vk;
    for (const auto& g : key->groups)
        if (int vk = first(&g)) return vk;
    for (const Place& p : kUsPlaces)
        if (key->name == p.key) return p.symbol;
    return 0;
}

} // namespace tessaro::platform
