#include "presentation/Outline.h"

namespace tessaro {

std::vector<OutlineRect> outlineRects(int width, int height, const std::function<bool(int, int)>& white) {
    std::vector<OutlineRect> rects;
    for (int y = 1; y < height; ++y) {
        int x = 0;
        int previousEnd = -10;
        while (x < width) {
            while (x < width && white(x, y)) ++x;
            if (x >= width) break;
            int start = x;
            while (x < width && !white(x, y)) ++x;
            // A one-pixel gap joins this run to the one before.
            if (start == previousEnd + 1 && !rects.empty() && rects.back().y == y) {
                rects.back().w = x - rects.back().x;
            } else {
                rects.push_back({start, y, x - start, 1});
            }
            previousEnd = x;
        }
    }
    return rects;
}

} // namespace tessaro
