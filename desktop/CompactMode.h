#pragma once
// Compact mode: a double click on the LCD cuts the calculator down to the display and the tape
// line, a read-out worked from the keyboard that snaps to the screen edges while dragged
// (WindowDrag); a second one gives back the whole outline where the window stands.
#include <QRegion>

namespace tessaro {

class MainWindow;

class CompactMode {
public:
    explicit CompactMode(MainWindow& window) : m_window(window) {}
    void toggle();

    // The part of the window that stays, (20, 25) to (408, 137).
    static QRegion outline() { return QRegion(20, 25, 388, 112); }

private:
    MainWindow& m_window;
    QRegion m_full; // the calculator's outline, kept while compact
};

} // namespace tessaro
