#include "desktop/CompactMode.h"

#include "desktop/MainWindow.h"

namespace tessaro {

void CompactMode::toggle() {
    WindowDrag& drag = m_window.drag();
    QWidget* units = m_window.unitWindow();
    if (!drag.compact()) {
        m_full = m_window.mask();
        m_window.setMask(outline());
        drag.setCompact(true);
        units->hide();
        return;
    }
    // Docked windows too keep their place: at the top or left edge the whole calculator then
    // stands partly off the screen until dragged.
    m_window.setMask(m_full);
    drag.setCompact(false);
    units->move(m_window.pos() + QPoint(20, 20));
}

} // namespace tessaro
