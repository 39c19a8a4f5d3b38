#pragma once
// The calculator window `computer_qel`: the skin cut to its outline, one child control per key
// of the key table, the LCD, the tape line and the base switch. Every press, from the mouse or
// the keyboard, goes to the engine's one handler; the window then shows what the engine says.
#include "desktop/pictures/Pictures.h"
#include "desktop/pictures/Preloader.h"
#include "desktop/settings/StoredSettings.h"
#include "desktop/voice/Voice.h"
#include "desktop/window/CompactMode.h"
#include "desktop/window/Controls.h"
#include "desktop/window/QtScheduler.h"
#include "desktop/window/WindowDrag.h"
#include "engine/LiveSettings.h"
#include "platform/WindowStates.h"
#include "presentation/CalculatorHost.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QMenu;
class QAction;
class QPlainTextEdit;

namespace tessaro {

class SettingsPanel;
class PopupMenu;
enum class MenuCommand;
class KeyboardInput;
class KeyboardFocus;
class HelpWindow;
class ToolPanels;
class WindowBeneathLink;
class TrayAndHotkey;

class MainWindow : public QWidget, private ControlsHost, private CalculatorView {
    Q_OBJECT
public:
    // Without a preloader the window makes its own.
    explicit MainWindow(std::unique_ptr<Preloader> preloader = nullptr);
    ~MainWindow() override;

    Calculator& calculator() { return *m_calc; }
    const Calculator& calculator() const override { return *m_calc; }
    const Settings& settings() const { return m_settings; }
    OutputForm outputForm() const { return m_form; }
    QWidget* helpWindow();
    // Null until the unit key first opens it.
    QWidget* unitWindow() const;
    // The formula and tax panels, the constants table and the unit window, made on first use.
    ToolPanels& tools() { return *m_tools; }
    QMenu* popupMenu();
    SettingsPanel* settingsPanel();
    // The skin, the glyphs and the indicators in the set of the screen's pixel ratio.
    Pictures& pictures() override { return m_pictures; }

    // The one way every key is pressed and released.
    void pressKey(KeyId id, MouseButton button, QPoint pos = {}) override;
    void releaseKey(KeyId id, MouseButton button) override;

    // Every option change goes through here: stored at once, a failed write warned of in two
    // steps until the user says stop.
    LiveSettings& liveSettings() { return m_live; }
    // Where typed keys go: the one rule every window, panel and box follows.
    KeyboardFocus& keyboardFocus() { return *m_focus; }
    // At the pointer; without a position (from the keyboard) on the LCD with its first item chosen.
    void showPopupMenu(std::optional<QPoint> globalPos) override;
    void hideSettingsPanel() override;
    // No window of the program has a taskbar button.
    void keepOffTaskbar(QWidget* window);
    // Asks for the keyboard, for the place the focus rule gives it to, also under window managers
    // that hold it back; insisting, the input focus is taken when the window manager has not
    // given it in 300 ms.
    void takeFocus(bool insist = true);
    CompactMode& compactMode() { return m_compact; }
    // The whole calculator's size; compact, the window is smaller.
    static QSize fullSize();
    // The tray icon, the tray button and the hotkey: there from the first paint on.
    TrayAndHotkey* trayAndHotkey() const { return m_tray.get(); }

    // The LCD: where the keys are when nothing else has them.
    QWidget* lcd() const;
    // Drawn from the engine's screen after every change.
    void syncScreen();

    // The window beneath and the selections as the window reaches them (tests put in a fake).
    WindowBeneathLink& windowBeneath() { return *m_beneath; }
    // The calculator behind the window: keys, output and grab.
    CalculatorHost& host() { return *m_host; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void showEvent(QShowEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void childEvent(QChildEvent*) override;

public:
    // Dragging by the body or the LCD.
    WindowDrag& drag() override { return m_drag; }

private:
    bool toggleCompactMode() override;
    bool keysTabbed() const override;
    void showHelp();
    void closeWithConfirmation();
    void applyStayOnTop(bool on);
    void runMenuCommand(MenuCommand command);
    // The calculator's view.
    void face(KeyId id, Face face) override;
    void splay(std::string_view name) override { m_voice.splay(name); }
    void settingChanged(const SettingKey& key) override { m_live.changed(key); }
    void errorBox(std::string_view text) override;
    void drawn() override;
    void screenChanged() override { syncScreen(); }
    void raiseCalculator() override;
    void keepAbove() override { applyStayOnTop(true); }
    ToolsView& toolsView() override;
    OutputView& outputView() override;

    void showTape();
    void buildKeys();
    QImage keyFace(KeyId id, Face face) { return m_pictures.keyFace(id, face); }
    // The pictures of the set for the screen the window is on, when that changed.
    void followDensity();
    void afterFirstPaint();
    void reportHotkeyOnPanel();
    platform::WindowStates* windowStates();

    std::unique_ptr<Preloader> m_preloader;
    StoredSettings m_stored{this};
    Settings& m_settings = m_stored.values();
    LiveSettings& m_live = m_stored.live();
    OutputForm m_form = OutputForm::AsShown;
    QtScheduler m_scheduler;
    Voice m_voice;
    std::unique_ptr<WindowBeneathLink> m_beneath;
    std::unique_ptr<CalculatorHost> m_host;
    Calculator* m_calc = nullptr;

    Pictures m_pictures;

    std::vector<KeyWidget*> m_keys;
    LcdWidget* m_lcd = nullptr;
    QLabel* m_tape = nullptr;
    bool m_tapeReady = false; // its font loaded
    SwitchWidget* m_switchWidget = nullptr;
    PopupMenu* m_menu = nullptr;
    KeyboardInput* m_keyboard = nullptr;
    KeyboardFocus* m_focus = nullptr;
    SettingsPanel* m_panel = nullptr;
    std::unique_ptr<HelpWindow> m_help;
    std::unique_ptr<ToolPanels> m_tools;
    WindowDrag m_drag;
    std::unique_ptr<platform::WindowStates> m_windowStates;
    CompactMode m_compact;
    std::unique_ptr<TrayAndHotkey> m_tray;

    bool m_firstShow = true;
    bool m_firstPaint = true;
    bool m_focusOnPaint = false;
};

} // namespace tessaro
