#include "presentation/Outline.h"

namespace tessaro {

std::vector<OutlineRect> outlineRects(int width, int height, const std::function<bool(int, int)>& white) {
    std::vector<OutlineRect> rects;
    size_t previousRow = 0; // index of the first rectangle of the row above
    for (int y = 1; y < height; ++y) {
        const size_t rowStart = rects.size();
        int x = 0;
        int previousEnd = -10;
        while (x < width) {
            while (x < width && white(x, y)) ++x;
            if (x >= width) break;
            int start = x;
            while (x < width && !white(x, y)) ++x;
            // A one-pixel gap joins this run to the one before.
            if (start == previousEnd + 1 && rects.size() > rowStart) {
                rects.back().w = x - rects.back().x;
            } else {
                rects.push_back({start, y, x - start, 1});
            }
            previousEnd = x;
        }
        // A row with the same runs as the one above makes those rectangles taller: the same
        // region in far fewer rectangles.
        const size_t count = rects.size() - rowStart;
        bool same = count > 0 && rowStart - previousRow == count && rects[previousRow].y + rects[previousRow].h == y;
        for (size_t i = 0; same && i < count; ++i)
            same = rects[previousRow + i].x == rects[rowStart + i].x && rects[previousRow + i].w == rects[rowStart + i].w;
        if (same) {
            for (size_t i = 0; i < count; ++i) ++rects[previousRow + i].h;
            rects.resize(rowStart);
        } else {
            previousRow = rowStart;
        }
    }
    return rects;
}

} // namespace tessaro
