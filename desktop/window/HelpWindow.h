#pragma once
// The help window `Form1`: the manual and the keyboard's keys, read-only.
#include <QWidget>

namespace tessaro {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow();

protected:
    // Esc closes it; the keys go back to the calculator (KeyboardFocus).
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace tessaro
