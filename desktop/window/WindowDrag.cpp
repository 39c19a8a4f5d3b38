#include "desktop/window/WindowDrag.h"

#include <QScreen>
#include <QWidget>

namespace tessaro {

void WindowDrag::begin(QPoint globalPos) {
    m_active = true;
    m_offset = globalPos - m_target->pos();
}

void WindowDrag::moveTo(QPoint globalPos) {
    if (!m_active) return;
    const QPoint at = m_target->pos();
    // The pointer's motion inside the pressed control: it moves with the window, so on a docked
    // axis this is the motion since the press.
    const QPoint motion = globalPos - m_offset - at;
    // The edges are those of the whole desktop, all monitors together: the read-out crosses the
    // edges between them. The rules count in the whole calculator's coordinates.
    const QRect screen = m_target->screen() ? m_target->screen()->virtualGeometry() : QRect();
    const QPoint window = at - m_inset - screen.topLeft();
    const QPoint pointer = globalPos - screen.topLeft();
    const docking::DragResult r = docking::dragStep({{window.x(), window.y()},
                                                     {motion.x(), motion.y()},
                                                     {pointer.x(), pointer.y()},
                                                     {screen.width(), screen.height()},
                                                     m_compact,
                                                     m_docked});
    m_docked = r.docked;
    const QPoint to = QPoint(r.window.x, r.window.y) + m_inset + screen.topLeft();
    if (to != at) m_target->move(to);
    if (m_moved) m_moved({r.follower.x, r.follower.y});
}

} // namespace tessaro
