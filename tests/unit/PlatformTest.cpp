// The platform rules that need no display: which window the walk picks, which windows are
// terminals, and the virtual-key table of the hotkey.
#include "platform/VirtualKeys.h"
#include "platform/WindowBeneath.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <map>

namespace tessaro::platform {
namespace {

WindowFacts editor() {
    WindowFacts f;
    f.viewable = true;
    f.title = "notes.txt - Mousepad";
    return f;
}

TEST(WindowBeneathRules, PassesOverWindowsThatCannotTakeTheOutput) {
    struct Case {
        const char* name;
        void (*change)(WindowFacts&);
        bool candidate;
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
    auto factsOf = [&](WindowId w) {
        asked.push_back(w);
        return facts.at(w);
    };
    EXPECT_EQ(pickBeneath({1, 2, 3, 4, 5}, factsOf, false), WindowId{3});
    EXPECT_EQ(asked, (std::vector<WindowId>{2, 3}));
    asked.clear();
    EXPECT_EQ(pickBeneath({1, 2, 3, 4, 5}, factsOf, true), WindowId{4});
    EXPECT_EQ(asked, (std::vector<WindowId>{2, 3, 4}));
    EXPECT_EQ(pickBeneath({1}, factsOf, false), std::nullopt);
    EXPECT_EQ(pickBeneath({}, factsOf, false), std::nullopt);
    EXPECT_EQ(pickBeneath({1, 2}, factsOf, false), std::nullopt);
}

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
    EXPECT_EQ(virtualKeyForKeysym(XK_Z), 90);
    EXPECT_EQ(virtualKeyForKeysym(XK_Control_R), 17);
    EXPECT_EQ(virtualKeyForKeysym(XK_KP_Enter), 13);
    for (int unknown : {0, -1, 7, 0x3A, 0xFF, 1000})
        EXPECT_EQ(keysymForVirtualKey(unknown), 0u) << unknown;
    EXPECT_EQ(virtualKeyForKeysym(0), 0);
    EXPECT_EQ(virtualKeyForKeysym(XK_Hiragana), 0);
}

TEST(VirtualKeys, EveryCodeWithAKeysymReadsBackAsItself) {
    for (int vk = 0; vk < 256; ++vk) {
        const std::uint32_t keysym = keysymForVirtualKey(vk);
        if (keysym) {
            EXPECT_EQ(virtualKeyForKeysym(keysym), vk) << vk;
        }
    }
}

} // namespace
} // namespace tessaro::platform
