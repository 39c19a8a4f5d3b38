#include "presentation/Outline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaro {
namespace {

// Every pixel the rectangles cover, as a picture of '#' and '.'.
std::vector<std::string> cover(const std::vector<OutlineRect>& rects, int w, int h) {
    std::vector<std::string> out(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '.'));
    for (const auto& r : rects)
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                out[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
    return out;
}

TEST(Outline, RowsOfNonWhitePixelsWithOnePixelGapsJoined) {
    const std::vector<std::string> mask = {
        "########", // row 0 is never scanned
        "..####..", ".######.", ".######.",
        "##.##..#", // one-pixel gap joined, two-pixel gap kept
        "........",
    };
    auto white = [&](int x, int y) {
        return mask[static_cast<size_t>(y)][static_cast<size_t>(x)] == '.';
    };
    const auto rects = outlineRects(8, 6, white);
    const std::vector<std::string> expected = {
        "........", "..####..", ".######.", ".######.", "#####..#", "........",
    };
    EXPECT_EQ(cover(rects, 8, 6), expected);
    // Rows 2 and 3 are alike and share one rectangle.
    EXPECT_EQ(rects.size(), 4u);
}

} // namespace
} // namespace tessaro
