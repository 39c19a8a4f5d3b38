#pragma once
// Moving a widget by the pointer: the calculator by its body or LCD, the settings panel by its
// free surface. Positions are global, so a child widget and a top-level window move alike. In
// compact mode the calculator snaps to the screen edges (Docking.h).
#include "presentation/Docking.h"

#include <QPoint>
#include <functional>

class QWidget;

namespace tessaro {

class WindowDrag {
public:
    // `moved` is told the step of every move (the unit window follows the calculator).
    explicit WindowDrag(QWidget* target, std::function<void(QPoint step)> moved = {})
        : m_target(target), m_moved(std::move(moved)) {}

    void begin(QPoint globalPos);
    void moveTo(QPoint globalPos);
    void end() { m_active = false; }
    bool active() const { return m_active; }

    // Compact mode on or off; either way the window starts undocked. `inset`: where the
    // window's corner lies in the whole calculator's coordinates, (20, 25) for the read-out.
    void setCompact(bool on, QPoint inset = {}) {
        m_compact = on;
        m_inset = inset;
        m_docked = {};
    }
    bool compact() const { return m_compact; }
    docking::Docked docked() const { return m_docked; }

private:
    QWidget* m_target;
    std::function<void(QPoint)> m_moved;
    bool m_active = false;
    QPoint m_offset;
    bool m_compact = false;
    QPoint m_inset;
    docking::Docked m_docked;
};

} // namespace tessaro
