// The hotkey's settings on a real X server with a notification area (run by xvfb_run.sh under
// icewm): keys pressed as a user would, through xdotool, reach the grab on the root window.
#include "desktop/integration/TrayAndHotkey.h"
#include "desktop/settings/SettingsPanel.h"
#include "desktop/window/MainWindow.h"
#include "platform/X11GlobalHotkey.h"
#include "tests/gui/DialogGuard.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <memory>

using namespace tessaro;
using platform::HotkeyGrab;

// For a broken program; a slow one, under the sanitizers on a busy machine, must still make it.
constexpr int kDeadlineMs = 30000;

class HotkeyXvfbTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<DialogWatchdog> m_watchdog;

    void start() {
        m_config = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_config->path().toUtf8());
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->trayAndHotkey(), kDeadlineMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isActiveWindow(), kDeadlineMs);
        QCOMPARE(m_window->trayAndHotkey()->hotkeyState(), HotkeyGrab::Grabbed);
    }
    static void keys(const QStringList& sequence) {
        QCOMPARE(QProcess::execute("xdotool", QStringList{"key"} + sequence), 0);
    }
    // The hotkey toggles the window: it ends hidden, then shown again.
    void hotkeyToggles(const QString& hotkey) {
        keys({hotkey});
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->isVisible(), kDeadlineMs);
        keys({hotkey});
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isVisible(), kDeadlineMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isActiveWindow(), kDeadlineMs);
    }
    QLineEdit* focusEdit3() {
        m_window->popupMenu()->findChild<QAction*>("N12")->trigger();
        auto* edit3 = m_window->settingsPanel()->findChild<QLineEdit*>("Edit3");
        edit3->setFocus();
        return edit3;
    }

private slots:
    void init() { m_watchdog = std::make_unique<DialogWatchdog>(); }
    void cleanup() {
        closeAndEndWatch(m_window, m_watchdog);
        QProcess::execute("setxkbmap", {"-layout", "us"});
    }

    void altOneDoesNothingUntilAltIsChosen() {
        start();
        // Had Alt+1 hidden the window, the Ctrl+1 after it would show it again.
        keys({"alt+1", "ctrl+1"});
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->isVisible(), kDeadlineMs);
        keys({"ctrl+1"});
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isVisible(), kDeadlineMs);
        m_window->popupMenu()->findChild<QAction*>("N12")->trigger();
        m_window->settingsPanel()->findChild<QRadioButton*>("RadioButton10")->click();
        m_window->hideSettingsPanel();
        hotkeyToggles("alt+1");
        keys({"ctrl+1", "alt+1"});
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->isVisible(), kDeadlineMs);
    }

    void f5PressedInEdit3MakesCtrlF5TheHotkey() {
        start();
        QLineEdit* edit3 = focusEdit3();
        keys({"F5"});
        QTRY_COMPARE_WITH_TIMEOUT(edit3->text(), QString("116"), kDeadlineMs);
        m_window->hideSettingsPanel();
        hotkeyToggles("ctrl+F5");
        keys({"ctrl+1", "ctrl+F5"}); // Ctrl+1 no longer is
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->isVisible(), kDeadlineMs);
    }

    void aHotkeyAnotherClientHoldsIsReported() {
        start();
        xcb_connection_t* other = xcb_connect(nullptr, nullptr);
        QVERIFY(!xcb_connection_has_error(other));
        {
            x11::X11GlobalHotkey theirs(other);
            QCOMPARE(theirs.grab(platform::HotkeyModifier::Ctrl, 117), HotkeyGrab::Grabbed);
            QLineEdit* edit3 = focusEdit3();
            auto* report = m_window->settingsPanel()->findChild<QLabel*>("HotkeyReport");
            QVERIFY(report->isHidden());
            keys({"F6"});
            QTRY_COMPARE_WITH_TIMEOUT(edit3->text(), QString("117"), kDeadlineMs);
            QTRY_VERIFY_WITH_TIMEOUT(report->isVisible(), kDeadlineMs);
            QCOMPARE(report->text(), QString::fromUtf8("已占用"));
            QCOMPARE(m_window->trayAndHotkey()->hotkeyState(), HotkeyGrab::TakenByAnotherProgram);
            theirs.release();
            keys({"F6"}); // once the other lets go, the same key is ours
            QTRY_VERIFY_WITH_TIMEOUT(report->isHidden(), kDeadlineMs);
            QCOMPARE(m_window->trayAndHotkey()->hotkeyState(), HotkeyGrab::Grabbed);
        }
        xcb_disconnect(other);
    }

    // With the Russian layout in use the key Y gives a Cyrillic letter: Edit3 takes the key's
    // Latin letter, from the layout's Latin group or, with Russian alone, from the key's place;
    // the hotkey then is that key.
    void aRussianKeyInEdit3GivesItsLatinLetter() {
        start();
        for (const char* layout : {"ru,us", "ru"}) {
            QCOMPARE(QProcess::execute("setxkbmap", {"-layout", layout}), 0);
            QLineEdit* edit3 = focusEdit3();
            keys({"F5"});
            QTRY_COMPARE(edit3->text(), QString("116"));
            keys({"29"}); // the key Y of a US keyboard, by its evdev key code
            QTRY_COMPARE(edit3->text(), QString("89"));
            QTRY_COMPARE(m_window->trayAndHotkey()->hotkeyState(), HotkeyGrab::Grabbed);
        }
        m_window->hideSettingsPanel();
        keys({"ctrl+29"});
        QTRY_VERIFY(!m_window->isVisible());
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    HotkeyXvfbTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "HotkeyXvfbTest.moc"
