#include "desktop/CompactMode.h"

#include "desktop/MainWindow.h"
#include "desktop/ToolPanels.h"

namespace tessaro {

void CompactMode::toggle() {
    WindowDrag& drag = m_window.drag();
    if (!drag.compact()) {
        m_full = m_window.mask();
        m_window.setMask(outline());
        drag.setCompact(true);
        m_window.tools().closeUnitWindow();
        return;
    }
    // Docked windows too keep their place: at the top or left edge the whole calculator then
    // stands partly off the screen until dragged.
    m_window.setMask(m_full);
    drag.setCompact(false);
    // A unit window not made yet is placed there when it is.
    if (QWidget* units = m_window.unitWindow()) units->move(m_window.pos() + QPoint(20, 20));
}

} // namespace tessaro
