#pragma once
// The calculator window `computer_qel`: the skin cut to its outline, one child control per key
// of the key table, the LCD, the tape line and the base switch. Every press, from the mouse or
// the keyboard, goes to the engine's one handler; the window then shows what the engine says.
#include "desktop/pictures/Preloader.h"
#include "desktop/settings/SettingsFile.h"
#include "desktop/voice/Voice.h"
#include "desktop/window/CompactMode.h"
#include "desktop/window/QtScheduler.h"
#include "desktop/window/WindowDrag.h"
#include "engine/LiveSettings.h"
#include "platform/WindowStates.h"
#include "presentation/CalculatorHost.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class QLabel;
class QMenu;
class QAction;
class QPlainTextEdit;

namespace tessaro {

class KeyWidget;
class LcdWidget;
class SwitchWidget;
class SettingsPanel;
class PopupMenu;
class KeyboardInput;
class KeyboardFocus;
class HelpWindow;
class ToolPanels;
class WindowBeneathLink;
class TrayAndHotkey;

class MainWindow : public QWidget, private CalculatorView {
    Q_OBJECT
public:
    // Without a preloader the window makes its own.
    explicit MainWindow(std::unique_ptr<Preloader> preloader = nullptr);
    ~MainWindow() override;

    Calculator& calculator() { return *m_calc; }
    const Settings& settings() const { return m_settings; }
    OutputForm outputForm() const { return m_form; }
    QWidget* helpWindow();
    // Null until the unit key first opens it.
    QWidget* unitWindow() const;
    // The formula and tax panels, the constants table and the unit window, made on first use.
    ToolPanels& tools() { return *m_tools; }
    QMenu* popupMenu();
    const QImage& switchPicture(NumberBase base);
    SettingsPanel* settingsPanel();

    // The one way every key is pressed and released.
    void pressKey(KeyId id, MouseButton button, QPoint pos = {});
    void releaseKey(KeyId id, MouseButton button);

    // Every option change goes through here: stored at once, a failed write warned of in two
    // steps until the user says stop.
    LiveSettings& liveSettings() { return m_live; }
    // Where typed keys go: the one rule every window, panel and box follows.
    KeyboardFocus& keyboardFocus() { return *m_focus; }
    void showHelp();
    void closeWithConfirmation();
    void applyStayOnTop(bool on);
    // At the pointer; without a position (from the keyboard) on the LCD with its first item chosen.
    void showPopupMenu(std::optional<QPoint> globalPos);
    void hideSettingsPanel();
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

    const QImage& releasedSkin() const { return m_up; }
    const QImage& glyph(char c) const;
    const QImage& indicatorPicture(int index) const {
        return m_indicators[static_cast<size_t>(index)];
    }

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
    WindowDrag& drag() { return m_drag; }

private:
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
    // The two-step warning of a failed write of either file, until told to stop.
    void warnOfFailedWrite();
    void buildKeys();
    QImage keyFace(KeyId id, Face face);
    // The pictures of the set for the screen the window is on, when that changed.
    void followDensity();
    void afterFirstPaint();
    void reportHotkeyOnPanel();
    platform::WindowStates* windowStates();

    std::unique_ptr<Preloader> m_preloader;
    Settings m_settings;
    OutputForm m_form = OutputForm::N8;
    SettingsFile m_file;
    QString m_welcome;
    bool m_warnOnSaveFailure = true;
    LiveSettings m_live;
    QtScheduler m_scheduler;
    Voice m_voice;
    std::unique_ptr<WindowBeneathLink> m_beneath;
    std::unique_ptr<CalculatorHost> m_host;
    Calculator* m_calc = nullptr;

    PictureDensity m_density;
    QImage m_up, m_down;
    std::array<QImage, 4> m_switch; // Dec, Hex, Oct, Bin
    std::array<QImage, 10> m_indicators;
    QHash<char, QImage> m_glyphs;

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
    CompactMode m_compact{*this};
    std::unique_ptr<TrayAndHotkey> m_tray;

    bool m_firstShow = true;
    bool m_firstPaint = true;
    bool m_focusOnPaint = false;

    friend class SwitchWidget;
};

} // namespace tessaro
