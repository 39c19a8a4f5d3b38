#pragma once
// The window outline from the one-bit mask: runs of non-white pixels, row by row. Row 0 is not
// scanned, and a single white pixel between two runs belongs to the window.
#include <functional>
#include <vector>

namespace tessaro {

struct OutlineRect {
    int x, y, w, h;
};

std::vector<OutlineRect> outlineRects(int width, int height, const std::function<bool(int x, int y)>& white);

} // namespace tessaro
