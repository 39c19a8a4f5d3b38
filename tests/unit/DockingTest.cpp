// The drag step with the compact read-out's edge rules, on a 1024 × 768 screen: H − 135 = 633,
// H − 116 = 652, H − 140 = 628, H − 92 = 676; W − 430 = 594, W − 408 = 616, W − 440 = 584,
// W − 388 = 636.
#include "presentation/Docking.h"

#include <gtest/gtest.h>

namespace tessaro::docking {
namespace {

constexpr Point kScreen{1024, 768};
constexpr Docked kFree{};
constexpr Docked kVertical{true, false};
constexpr Docked kHorizontal{false, true};
constexpr Docked kBoth{true, true};

TEST(Docking, EdgeRulesOfTheCompactReadOut) {
    struct Case {
        const char* name;
        Point window, motion, pointer;
        Docked docked;
        Point expectWindow;
        Docked expectDocked;
    };
    const Case cases[] = {
        // Top edge.
        {"the top reaching -10 snaps to -25",
         {300, 5},
         {0, -15},
         {400, 60},
         kFree,
         {300, -25},
         kVertical},
        {"a top of -9 stays", {300, 5}, {0, -14}, {400, 60}, kFree, {300, -9}, kFree},
        {"docked, vertical motion is ignored",
         {300, -25},
         {7, 25},
         {407, 60},
         kVertical,
         {307, -25},
         kVertical},
        {"pulled 26 down comes loose at 30",
         {300, -25},
         {0, 26},
         {400, 80},
         kVertical,
         {300, 30},
         kFree},
        {"pulled down with the pointer at H - 92 stays",
         {300, -25},
         {0, 26},
         {400, 676},
         kVertical,
         {300, -25},
         kVertical},
        // Bottom edge.
        {"the top reaching H - 135 snaps to H - 116",
         {300, 600},
         {0, 33},
         {400, 700},
         kFree,
         {300, 652},
         kVertical},
        {"a top of H - 136 stays", {300, 600}, {0, 32}, {400, 700}, kFree, {300, 632}, kFree},
        {"pulled 26 up comes loose at H - 140",
         {300, 652},
         {0, -26},
         {400, 690},
         kVertical,
         {300, 628},
         kFree},
        {"pulled up with the pointer at 92 stays",
         {300, 652},
         {0, -26},
         {400, 92},
         kVertical,
         {300, 652},
         kVertical},
        {"pulled 25 up stays", {300, 652}, {0, -25}, {400, 690}, kVertical, {300, 652}, kVertical},
        // Left edge.
        {"the left reaching 0 snaps to -20",
         {10, 300},
         {-10, 0},
         {60, 350},
         kFree,
         {-20, 300},
         kHorizontal},
        {"a left of 1 stays", {10, 300}, {-9, 0}, {60, 350}, kFree, {1, 300}, kFree},
        {"pulled 26 right comes loose at 30",
         {-20, 300},
         {26, 0},
         {100, 350},
         kHorizontal,
         {30, 300},
         kFree},
        {"pulled right with the pointer at W - 388 stays",
         {-20, 300},
         {26, 0},
         {636, 350},
         kHorizontal,
         {-20, 300},
         kHorizontal},
        // Right edge.
        {"the left reaching W - 430 snaps to W - 408",
         {580, 300},
         {14, 0},
         {900, 350},
         kFree,
         {616, 300},
         kHorizontal},
        {"pulled 26 left comes loose at W - 440",
         {616, 300},
         {-26, 0},
         {900, 350},
         kHorizontal,
         {584, 300},
         kFree},
        {"pulled left with the pointer at 388 stays",
         {616, 300},
         {-26, 0},
         {388, 350},
         kHorizontal,
         {616, 300},
         kHorizontal},
        // Both axes in one step: the corner.
        {"into the top-left corner", {5, 5}, {-8, -16}, {40, 40}, kFree, {-20, -25}, kBoth},
        // The rules run in order: a window docked at the top that is pulled up fast with the
        // pointer low in the read-out leaves the top rule docked and meets the bottom rule's
        // pull.
        {"docked at the top, pulled 26 up with the pointer below 92",
         {300, -25},
         {0, -26},
         {400, 100},
         kVertical,
         {300, 628},
         kFree},
    };
    for (const Case& c : cases) {
        const DragResult r = dragStep({c.window, c.motion, c.pointer, kScreen, true, c.docked});
        EXPECT_EQ(r.window, c.expectWindow) << c.name << ": " << r.window.x << "," << r.window.y;
        EXPECT_EQ(r.docked, c.expectDocked) << c.name;
    }
}

TEST(Docking, TheUnitWindowFollowsTheMotionButNotTheEdges) {
    // Snapped from -12 to -25, the follower still moves by the pointer's 17 pixels.
    DragResult r = dragStep({{300, 5}, {3, -17}, {400, 60}, kScreen, true, kFree});
    EXPECT_EQ(r.window, (Point{303, -25}));
    EXPECT_EQ(r.follower, (Point{3, -17}));
    // Docked on an axis, neither window moves along it.
    r = dragStep({{300, -25}, {3, 20}, {400, 60}, kScreen, true, kVertical});
    EXPECT_EQ(r.follower, (Point{3, 0}));
}

TEST(Docking, FullModeNeverSnaps) {
    // Dragged partly off the screen on every side, the window goes where the pointer takes it.
    for (Point motion : {Point{-400, 0}, Point{0, -400}, Point{900, 0}, Point{0, 700}}) {
        const DragResult r = dragStep({{100, 100}, motion, {500, 300}, kScreen, false, kFree});
        EXPECT_EQ(r.window, (Point{100 + motion.x, 100 + motion.y}));
        EXPECT_EQ(r.follower, motion);
        EXPECT_EQ(r.docked, kFree);
    }
}

} // namespace
} // namespace tessaro::docking
