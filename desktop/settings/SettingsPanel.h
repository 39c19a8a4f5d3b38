#pragma once
// The settings panel `Panel1`: every option as a control, each stored the moment it changes.
#include "desktop/window/WindowDrag.h"
#include "engine/LiveSettings.h"
#include "platform/GlobalHotkey.h"

#include <QFrame>
#include <functional>

class QLabel;
class QLineEdit;

namespace tessaro {

class SettingsPanel : public QFrame {
    Q_OBJECT
public:
    SettingsPanel(QWidget* window, LiveSettings& settings);
    // Beside `Edit3`: nothing while the hotkey is held, otherwise why it is not.
    void showHotkeyState(platform::HotkeyGrab state);
    // How a key's native key code gives its virtual-key code when its keysym gives none: the
    // hotkey's own reading of the keyboard layout.
    void readKeyCodesWith(std::function<int(unsigned keycode)> read) {
        m_keyOfCode = std::move(read);
    }

protected:
    // `Edit3` takes the next key pressed in it as the hotkey's key.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void placeHotkeyReport();

    LiveSettings& m_settings;
    WindowDrag m_drag;
    QLineEdit* m_hotkeyKey = nullptr;
    QLabel* m_hotkeyReport = nullptr;
    std::function<int(unsigned keycode)> m_keyOfCode;
};

} // namespace tessaro
