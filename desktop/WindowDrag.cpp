/*
 * Drags the target by holding the pointer offset taken at begin; the step is measured before the
 * move changes pos().
 */
#include "desktop/WindowDrag.h"

#include <QWidget>

namespace tessaro {

void WindowDrag::begin(QPoint globalPos) {
    m_active = true;
    m_offset = globalPos - m_target->pos();
}

void WindowDrag::moveTo(QPoint globalPos) {
    if (!m_active) return;
    const QPoint to = globalPos - m_offset;
    const QPoint step = to - m_target->pos();
    m_target->move(to);
    if (m_moved) m_moved(step);
}

} // namespace tessaro
