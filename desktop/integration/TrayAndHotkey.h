#pragma once
// The ways the calculator is put away and brought back: the tray icon with its menu
// `TrayPopMenu`, the tray button `Image7` on the skin, and the global hotkey (Ctrl or Alt plus
// the key of `Device_HotKey_char`), grabbed again whenever those settings change.
#include "desktop/pictures/PictureDensity.h"
#include "engine/LiveSettings.h"
#include "platform/GlobalHotkey.h"
#include "platform/WindowStates.h"
#include "presentation/KeyboardKeys.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace tessaro {

// What putting the calculator away and bringing it back do beside hiding and showing its window.
struct TrayHooks {
    std::function<void()> puttingAway; // the unit window closes
    std::function<void()> takeFocus;   // a window shown again asks for the keys
    std::function<void()> keepOnTop;
};

class TrayAndHotkey : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Null seams: no hotkey, and no notification area.
    TrayAndHotkey(QWidget& window, LiveSettings& settings, TrayHooks hooks,
                  std::unique_ptr<platform::GlobalHotkey> hotkey,
                  std::unique_ptr<platform::NotificationArea> area);
    ~TrayAndHotkey() override;
    // With the X11 seams on Qt's connection; with none on a platform without one.
    static std::unique_ptr<TrayAndHotkey> forDisplay(QWidget& window, LiveSettings& settings,
                                                     TrayHooks hooks);

    // Other seams (the tests' fakes); the hotkey is grabbed again through them.
    void replaceSeams(std::unique_ptr<platform::GlobalHotkey> hotkey,
                      std::unique_ptr<platform::NotificationArea> area);

    // Closes the unit window and hides the calculator; without a notification area to bring it
    // back from, it is minimised instead.
    void hideToTray();
    // The tray icon's left button keeps it on top too when that option is on; "显示计算器" not.
    void showFromTray(bool keepOnTop);
    // The hotkey: away comes back, shown goes away.
    void toggle();
    bool hiddenToTray() const { return m_hidden; }

    platform::HotkeyGrab hotkeyState() const { return m_grab; }
    // A key's virtual-key code from its native key code, when its keysym gives none (a letter
    // of another script reads as the key's Latin letter); 0 when unknown.
    int virtualKeyOfKey(unsigned keycode) const {
        return m_hotkey ? m_hotkey->virtualKeyOfKey(keycode) : 0;
    }
    QSystemTrayIcon* icon() const { return m_icon; }
    QMenu* trayMenu() const { return m_menu; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // Every grab's outcome, for the report beside `Edit3`.
    void hotkeyGrabbed(platform::HotkeyGrab state);

private:
    void grab();

    QWidget& m_window;
    LiveSettings& m_settings;
    TrayHooks m_hooks;
    std::unique_ptr<platform::GlobalHotkey> m_hotkey;
    std::unique_ptr<platform::NotificationArea> m_area;
    platform::HotkeyGrab m_grab = platform::HotkeyGrab::Failed;
    QSystemTrayIcon* m_icon = nullptr;
    QMenu* m_menu = nullptr;
    bool m_hidden = false;
};

// `Image7`, the tray button on the skin: the pressed picture `Image8` while the left button is
// down, put away on its release. A button, so a screen reader can press it too.
class TrayButton : public QAbstractButton {
    Q_OBJECT
public:
    TrayButton(QWidget* window, TrayAndHotkey& tray);

protected:
    void paintEvent(QPaintEvent*) override;
    // The other buttons do nothing here.
    void mousePressEvent(QMouseEvent*) override;

private:
    DensityPicture m_released{"Image7"}, m_pressed{"Image8"};
};

} // namespace tessaro
