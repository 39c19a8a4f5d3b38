// The platform rules that need no display: which window the walk picks, which windows are
// terminals, the virtual-key table of the hotkey and the keys it grabs with several layouts.
#include "platform/KeyGroups.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowBeneath.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <map>

namespace tessaro::platform {
namespace {

// A window that passes every rule. Tests change one fact of it, so a refusal can only come from
// that fact.
WindowFacts editor() {
    WindowFacts f;
    f.viewable = true;
    f.title = "notes.txt - Mousepad";
    return f;
}

TEST(WindowBeneathRules, PassesOverWindowsThatCannotTakeTheOutput) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(WindowFacts&);
        bool candidate;
        // The result when windows kept above are to be skipped. Only the last row differs between
        // the two columns.
        bool candidateSkippingAbove;
    };
    const Case cases[] = {
        {"a plain window", [](WindowFacts&) {}, true, true},
        {"not viewable", [](WindowFacts& f) { f.viewable = false; }, false, false},
        {"hidden", [](WindowFacts& f) { f.hidden = true; }, false, false},
        {"override-redirect", [](WindowFacts& f) { f.overrideRedirect = true; }, false, false},
        {"no title", [](WindowFacts& f) { f.title.clear(); }, false, false},
        {"the program's own title", [](WindowFacts& f) { f.title = "Tessaro"; }, false, false},
        {"a title that only starts like it", [](WindowFacts& f) { f.title = "Tessaro notes"; },
         true, true},
        {"kept above", [](WindowFacts& f) { f.above = true; }, true, false},
    };
    for (const Case& c : cases) {
        // A fresh window for each case, so that the changes do not add up.
        WindowFacts f = editor();
        c.change(f);
        EXPECT_EQ(isCandidate(f, false), c.candidate) << c.name;
        EXPECT_EQ(isCandidate(f, true), c.candidateSkippingAbove) << c.name;
    }
}

TEST(WindowBeneathRules, WalksDownFromBelowTheTopAndStopsAtTheFirstCandidate) {
    std::map<WindowId, WindowFacts> facts;
    facts[1] = editor(); // the top window is never a candidate, suitable or not
    facts[2] = editor();
    facts[2].title = "Tessaro";
    facts[3] = editor();
    facts[3].above = true;
    facts[4] = editor();
    facts[5] = editor();
    std::vector<WindowId> asked;
    // Records which windows are asked about, and in which order. facts.at throws for an id the
    // test did not set up, so a walk that strays is noticed.
    auto factsOf = [&](WindowId w) {
        asked.push_back(w);
        return facts.at(w);
    };
    EXPECT_EQ(pickBeneath({1, 2, 3, 4, 5}, factsOf, false), WindowId{3});
    // Window 1 is not even asked about, 2 is refused for its title, and the walk ends at 3 without
    // asking about 4 and 5.
    EXPECT_EQ(asked, (std::vector<WindowId>{2, 3}));
    asked.clear();
    // Window 3 is kept above and is now refused as well, so the walk goes one further, to 4.
    EXPECT_EQ(pickBeneath({1, 2, 3, 4, 5}, factsOf, true), WindowId{4});
    EXPECT_EQ(asked, (std::vector<WindowId>{2, 3, 4}));
    EXPECT_EQ(pickBeneath({1}, factsOf, false), std::nullopt);
    EXPECT_EQ(pickBeneath({}, factsOf, false), std::nullopt);
    // There is a window below the top, but it bears the program's own title, so the walk runs out
    // without a result.
    EXPECT_EQ(pickBeneath({1, 2}, factsOf, false), std::nullopt);
}

// The two names are judged separately and one match is enough, in whatever mix of cases it is
// written. Two empty names match nothing.
TEST(WindowBeneathRules, TellsTerminalsByTheirWindowClass) {
    struct Case {
        const char* instance;
        const char* className;
        bool terminal;
    };
    const Case cases[] = {
        {"xterm", "XTerm", true},
        {"gnome-terminal-server", "Gnome-terminal", true},
        {"konsole", "konsole", true},
        {"xfce4-terminal", "Xfce4-terminal", true},
        {"urxvt", "URxvt", true},
        {"st-256color", "st-256color", true},
        {"Alacritty", "Alacritty", true},
        {"kitty", "kitty", true},
        {"org.wezfurlong.wezterm", "org.wezfurlong.wezterm", true}, // by the "term" ending
        {"", "Terminator", true},                                   // either name counts
        {"mousepad", "Mousepad", false},
        {"libreoffice", "libreoffice-calc", false},
        {"Navigator", "firefox", false},
        {"tessaro", "Tessaro", false},
        {"stellarium", "Stellarium", false}, // "st" is a whole name, not a prefix
        {"", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isTerminalClass(c.instance, c.className), c.terminal)
            << c.instance << " / " << c.className;
}

// Each row is checked in both directions. Letters stand for the unshifted keysym: 65 gives XK_a,
// not XK_A.
TEST(VirtualKeys, TranslatesTheStoredCodesToKeysymsAndBack) {
    struct Case {
        int vk;
        std::uint32_t keysym;
    };
    const Case cases[] = {
        {49, XK_1},       {48, XK_0},      {57, XK_9},      {65, XK_a},         {90, XK_z},
        {112, XK_F1},     {116, XK_F5},    {123, XK_F12},   {17, XK_Control_L}, {18, XK_Alt_L},
        {16, XK_Shift_L}, {13, XK_Return}, {27, XK_Escape}, {32, XK_space},     {96, XK_KP_0},
        {107, XK_KP_Add}, {187, XK_equal}, {189, XK_minus}, {46, XK_Delete},    {33, XK_Prior},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keysymForVirtualKey(c.vk), c.keysym) << c.vk;
        EXPECT_EQ(virtualKeyForKeysym(c.keysym), c.vk) << c.vk;
    }
    // A key read back from an event may carry the other keysym of its code.
    EXPECT_EQ(virtualKeyForKeysym(XK_A), 65);
    // Several keysyms may lead to one code, but a code gives back only one of them: XK_Control_R
    // reads as 17, and 17 gives XK_Control_L.
    EXPECT_EQ(virtualKeyForKeysym(XK_Z), 90);
    EXPECT_EQ(virtualKeyForKeysym(XK_Control_R), 17);
    EXPECT_EQ(virtualKeyForKeysym(XK_KP_Enter), 13);
    // 0 means "none" in both directions, for codes and for keysyms.
    for (int unknown : {0, -1, 7, 0x3A, 0xFF, 1000})
        EXPECT_EQ(keysymForVirtualKey(unknown), 0u) << unknown;
    EXPECT_EQ(virtualKeyForKeysym(0), 0);
    EXPECT_EQ(virtualKeyForKeysym(XK_Hiragana), 0);
}

// This also rules out two codes with the same keysym: the keysym can read back as only one of
// them, and the other would fail here.
TEST(VirtualKeys, EveryCodeWithAKeysymReadsBackAsItself) {
    for (int vk = 0; vk < 256; ++vk) {
        const std::uint32_t keysym = keysymForVirtualKey(vk);
        if (keysym) {
            EXPECT_EQ(virtualKeyForKeysym(keysym), vk) << vk;
        }
    }
}

// Keyboards as XKB describes them, with the evdev key codes: a key's keysyms by group, then
// level, and the group in use.
struct Key {
    std::uint8_t code;
    // The key's place on the board, the same in every layout. It is what allows a letter to be
    // found at its US place when no group has it.
    const char* name;
    std::vector<std::vector<std::uint32_t>> groups;
};

std::vector<KeyGroups> keyboard(const std::vector<Key>& keys, int active) {
    std::vector<KeyGroups> out;
    for (const Key& k : keys) {
        const int n = static_cast<int>(k.groups.size());
        // Each key resolves the group in use against its own number of groups. With group 1
        // active, LCTL has a single group and wraps to 0, while AD06 has two and uses 1.
        out.push_back({k.code, k.name, k.groups, resolveGroup(active, n, GroupOverflow::Wrap, 0)});
    }
    return out;
}

// The two layouts swap y and z between codes 29 and 52. The bracket sits on the second layout's
// third level at code 17 and on the first layout's plain level at code 34.
const std::vector<Key> kUsDe = {
    {29, "AD06", {{XK_y, XK_Y}, {XK_z, XK_Z}}},
    {52, "AB01", {{XK_z, XK_Z}, {XK_y, XK_Y}}},
    {10, "AE01", {{XK_1, XK_exclam}, {XK_1, XK_exclam, XK_onesuperior}}},
    {17, "AE08", {{XK_8, XK_asterisk}, {XK_8, XK_parenleft, XK_bracketleft}}},
    {34, "AD11", {{XK_bracketleft, XK_braceleft}, {XK_udiaeresis, XK_Udiaeresis}}},
    {37, "LCTL", {{XK_Control_L}}},
};
const std::vector<Key> kDe = {
    {52, "AB01", {{XK_y, XK_Y}}},
    {17, "AE08", {{XK_8, XK_parenleft, XK_bracketleft}}},
};
// In the second group the digit 1 is on the shifted level of code 10, so a search of first levels
// alone would miss it.
const std::vector<Key> kUsFr = {
    {24, "AD01", {{XK_q, XK_Q}, {XK_a, XK_A}}},
    {38, "AC01", {{XK_a, XK_A}, {XK_q, XK_Q}}},
    {10, "AE01", {{XK_1, XK_exclam}, {XK_ampersand, XK_1}}},
};
const std::vector<Key> kUsRu = {
    {29, "AD06", {{XK_y, XK_Y}, {XK_Cyrillic_en, XK_Cyrillic_EN}}},
    {38, "AC01", {{XK_a, XK_A}, {XK_Cyrillic_ef, XK_Cyrillic_EF}}},
};
// No key here has a Latin letter in any group, which leaves only the key's place to go by.
const std::vector<Key> kRu = {
    {29, "AD06", {{XK_Cyrillic_en, XK_Cyrillic_EN}}},
    {10, "AE01", {{XK_1, XK_exclam}}},
};

// A key grabbed in every group: only the one that gives the character in the group in use may
// be, or Ctrl+Y in one layout takes Ctrl+Z of the other.
TEST(KeyGroups, GrabsOnlyTheKeysOfTheGroupInUse) {
    struct Case {
        const char* what;
        const std::vector<Key>& keys;
        int active;
        std::uint32_t keysym;
        std::vector<std::uint8_t> codes;
    } cases[] = {
        {"us,de in us: y is the key Y", kUsDe, 0, XK_y, {29}},
        {"us,de in de: y is the key Z", kUsDe, 1, XK_y, {52}},
        {"us,de in de: z is the key Y", kUsDe, 1, XK_z, {29}},
        {"a key of one group serves all", kUsDe, 1, XK_Control_L, {37}},
        {"us,fr in fr: a is the key Q", kUsFr, 1, XK_a, {24}},
        {"us,fr in fr: 1 is shifted", kUsFr, 1, XK_1, {10}},
        {"us,ru in ru: y from the Latin group", kUsRu, 1, XK_y, {29}},
        {"ru alone: y at its US place", kRu, 0, XK_y, {29}},
        {"ru alone: 1 is there", kRu, 0, XK_1, {10}},
        {"us,de in de: [ of the other group first", kUsDe, 1, XK_bracketleft, {34}},
        {"de alone: [ on a third level", kDe, 0, XK_bracketleft, {17}},
        {"no key gives F13", kUsDe, 0, XK_F13, {}},
    };
    // The group in use comes first, then the other groups, and the US place only when no group has
    // the keysym. A third level ranks below another group: with us,de the bracket is found at 34,
    // though 17 has it in the active group, and with de alone 17 is taken. An empty list means
    // there is nothing to grab.
    for (const Case& c : cases)
        EXPECT_EQ(keycodesFor(keyboard(c.keys, c.active), c.keysym), c.codes) << c.what;
}

// The hotkey's letter read from the key pressed in Edit3.
TEST(KeyGroups, AKeyOfAnotherScriptReadsAsItsLatinLetter) {
    struct Case {
        const char* what;
        const std::vector<Key>& keys;
        int active;
        std::uint8_t code;
        int vk;
    } cases[] = {
        {"us,de in us: the key Z", kUsDe, 0, 52, 0x5A},
        {"us,de in de: the key Z is Y", kUsDe, 1, 52, 0x59},
        {"us,ru in ru: from the Latin group", kUsRu, 1, 29, 0x59},
        {"us,ru in ru: the key A", kUsRu, 1, 38, 0x41},
        {"ru alone: from its US place", kRu, 0, 29, 0x59},
        {"a key the keyboard lacks", kRu, 0, 200, 0},
    };
    // The search runs from key to letter here. Code 29 in the Russian group gives no Latin letter,
    // so its other group supplies y, which is 0x59. A code that no key has gives 0.
    for (const Case& c : cases)
        EXPECT_EQ(virtualKeyOfKey(keyboard(c.keys, c.active), c.code), c.vk) << c.what;
}

TEST(KeyGroups, ResolvesAGroupAKeyLacks) {
    struct Case {
        int group, count;
        GroupOverflow action;
        // redirect counts only for the Redirect action, and only when the key lacks the group:
        // group 2 of 3 stays 2, while group 3 of 2 goes to 1. Wrap takes the remainder, so 3 of 2
        // gives 1 and 2 of 2 gives 0, and Clamp takes the last group. A key without groups gives
        // -1.
        int redirect, expected;
    } cases[] = {
        {1, 2, GroupOverflow::Wrap, 0, 1},     {2, 2, GroupOverflow::Wrap, 0, 0},
        {3, 2, GroupOverflow::Wrap, 0, 1},     {3, 2, GroupOverflow::Clamp, 0, 1},
        {2, 3, GroupOverflow::Redirect, 1, 2}, {3, 2, GroupOverflow::Redirect, 1, 1},
        {0, 0, GroupOverflow::Wrap, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveGroup(c.group, c.count, c.action, c.redirect), c.expected)
            << c.group << " of " << c.count;
}

} // namespace
} // namespace tessaro::platform
