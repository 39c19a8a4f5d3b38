#pragma once
// The settings panel `Panel1`: every option as a control, each stored the moment it changes.
#include "desktop/WindowDrag.h"
#include "engine/Settings.h"

#include <QFrame>

namespace tessaro {

class MainWindow;

class SettingsPanel : public QFrame {
    Q_OBJECT
public:
    SettingsPanel(MainWindow* window, Settings& settings);

protected:
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    MainWindow* m_window;
    Settings& m_settings;
    WindowDrag m_drag;
};

} // namespace tessaro
