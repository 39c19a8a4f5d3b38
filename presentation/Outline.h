#pragma once
// The window outline from the one-bit mask: runs of non-white pixels, row by row. Row 0 is not
// scanned, and a single white pixel between two runs belongs to the window.
#include <cstddef>
#include <utility>
#include <vector>

namespace tessaro {

struct OutlineRect {
    int x, y, w, h;
};

// Gathers the runs of one row after another into rectangles.
class OutlineBuilder {
public:
    void beginRow(int y);
    void addRun(int start, int end); // [start, end)
    void endRow();
    std::vector<OutlineRect> take() { return std::move(m_rects); }

private:
    std::vector<OutlineRect> m_rects;
    size_t m_previousRow = 0; // index of the first rectangle of the row above
    size_t m_rowStart = 0;
    int m_y = 0;
    int m_previousEnd = -10;
};

// `white(x, y)` is asked for every pixel of a picture of up to half a million: a template, so
// the test is inlined.
template <class White>
std::vector<OutlineRect> outlineRects(int width, int height, const White& white) {
    OutlineBuilder builder;
    for (int y = 1; y < height; ++y) {
        builder.beginRow(y);
        int x = 0;
        while (x < width) {
            while (x < width && white(x, y))
                ++x;
            if (x >= width) break;
            const int start = x;
            while (x < width && !white(x, y))
                ++x;
            builder.addRun(start, x);
        }
        builder.endRow();
    }
    return builder.take();
}

} // namespace tessaro
