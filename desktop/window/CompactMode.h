#pragma once
// Compact mode: a double click on the LCD shrinks the calculator's window to the display and the
// tape line, a read-out worked from the keyboard that snaps to the screen edges while dragged
// (WindowDrag); a second one gives back the whole calculator where the read-out stands.
//
// The window itself becomes the read-out's size (a big window cut by a mask could not reach the
// screen's edges under window managers that keep windows on the screen); its controls move up
// and left by the rectangle's corner, so the display stays where it was on the screen.
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <functional>

class QWidget;

namespace tessaro {

class WindowDrag;

class CompactMode {
public:
    // `switched` runs after every change, told whether the window is now compact.
    CompactMode(QWidget& window, WindowDrag& drag, QSize fullSize,
                std::function<void(bool compact)> switched)
        : m_window(window), m_drag(drag), m_fullSize(fullSize), m_switched(std::move(switched)) {}
    void toggle();
    bool on() const { return m_on; }

    // The part of the calculator that stays, (20, 25) to (408, 137).
    static constexpr QRect kRect{20, 25, 388, 112};
    // Where the calculator's own coordinates start inside its window: (0, 0) for the whole
    // calculator, (-20, -25) while compact.
    QPoint origin() const { return m_on ? -kRect.topLeft() : QPoint(); }
    // Puts a control at `at` of the whole calculator, compact or not.
    void place(QWidget* child, QPoint at);
    // A control made while compact, placed in the calculator's coordinates, moves with the rest.
    void adopt(QWidget* child);

private:
    void shift(QWidget* child, QPoint by);
    void reshape(QRect to);

    QWidget& m_window;
    WindowDrag& m_drag;
    QSize m_fullSize;
    std::function<void(bool compact)> m_switched;
    bool m_on = false;
    QRegion m_full; // the calculator's outline, kept while compact
    QList<QPointer<QWidget>> m_moved;
};

} // namespace tessaro
