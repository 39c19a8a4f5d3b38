#pragma once
// The settings panel `Panel1`: every option as a control, each stored the moment it changes.
#include "engine/Settings.h"

#include <QFrame>
#include <QPoint>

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
    bool m_dragging = false;
    QPoint m_dragStart;
};

} // namespace tessaro
