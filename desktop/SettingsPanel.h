#pragma once
// The settings panel `Panel1`: every option as a control, each stored the moment it changes.
#include "desktop/WindowDrag.h"
#include "engine/LiveSettings.h"

#include <QFrame>

namespace tessaro {

class SettingsPanel : public QFrame {
    Q_OBJECT
public:
    SettingsPanel(QWidget* window, LiveSettings& settings);

protected:
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    LiveSettings& m_settings;
    WindowDrag m_drag;
};

} // namespace tessaro
