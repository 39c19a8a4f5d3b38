#include "desktop/window/CompactMode.h"

#include "desktop/window/WindowDrag.h"

#include <QWidget>

namespace tessaro {

void CompactMode::shift(QWidget* child, QPoint by) {
    child->move(child->pos() + by);
    m_moved.append(child);
}

// Moved and resized in one request, so the window manager never sees the whole calculator's
// size at the read-out's place or the other way round.
void CompactMode::reshape(QRect to) {
    const QSize now = m_window.size();
    m_window.setMinimumSize(now.boundedTo(to.size()));
    m_window.setMaximumSize(now.expandedTo(to.size()));
    m_window.setGeometry(to);
    m_window.setFixedSize(to.size());
}

void CompactMode::place(QWidget* child, QPoint at) {
    child->move(at + origin());
    if (m_on && !m_moved.contains(child)) m_moved.append(child);
}

void CompactMode::adopt(QWidget* child) {
    if (!m_on || child->isWindow() || m_moved.contains(child)) return;
    shift(child, origin());
}

void CompactMode::toggle() {
    const QPoint corner = kRect.topLeft();
    if (!m_on) {
        m_on = true;
        m_full = m_window.mask();
        m_moved.clear();
        for (QWidget* child : m_window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isWindow()) shift(child, -corner);
        reshape(QRect(m_window.pos() + corner, kRect.size()));
        m_window.clearMask();
        m_drag.setCompact(true, corner);
        m_window.update();
        m_switched(true);
        return;
    }
    m_on = false;
    for (const QPointer<QWidget>& child : std::as_const(m_moved))
        if (child) child->move(child->pos() + corner);
    m_moved.clear();
    // Docked windows too keep their place: at the top or left edge the whole calculator then
    // stands partly off the screen until dragged, where the window manager allows it.
    m_window.setMask(m_full);
    reshape(QRect(m_window.pos() - corner, m_fullSize));
    m_drag.setCompact(false, {});
    m_window.update();
    m_switched(false);
}

} // namespace tessaro
