#include "presentation/Outline.h"

namespace tessaro {

void OutlineBuilder::beginRow(int y) {
    m_y = y;
    m_rowStart = m_rects.size();
    m_previousEnd = -10;
}

void OutlineBuilder::addRun(int start, int end) {
    // A one-pixel gap joins this run to the one before.
    if (start == m_previousEnd + 1 && m_rects.size() > m_rowStart)
        m_rects.back().w = end - m_rects.back().x;
    else
        m_rects.push_back({start, m_y, end - start, 1});
    m_previousEnd = end;
}

void OutlineBuilder::endRow() {
    // A row with the same runs as the one above makes those rectangles taller: the same region
    // in far fewer rectangles.
    const size_t count = m_rects.size() - m_rowStart;
    bool same = count > 0 && m_rowStart - m_previousRow == count &&
                m_rects[m_previousRow].y + m_rects[m_previousRow].h == m_y;
    for (size_t i = 0; same && i < count; ++i)
        same = m_rects[m_previousRow + i].x == m_rects[m_rowStart + i].x &&
               m_rects[m_previousRow + i].w == m_rects[m_rowStart + i].w;
    if (same) {
        for (size_t i = 0; i < count; ++i)
            ++m_rects[m_previousRow + i].h;
        m_rects.resize(m_rowStart);
    } else {
        m_previousRow = m_rowStart;
    }
}

} // namespace tessaro
