// Putting the calculator away and back, the hotkey's settings, compact mode and the two desktop
// menu commands, offscreen: the hotkey and the notification area are the platform fakes, and
// the files go into a temporary home.
#include "desktop/integration/TrayAndHotkey.h"
#include "desktop/settings/SettingsPanel.h"
#include "desktop/window/Controls.h"
#include "desktop/window/MainWindow.h"
#include "platform/Fakes.h"
#include "platform/IniFile.h"
#include "tests/gui/DialogGuard.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <X11/keysym.h>

#include <memory>

using namespace tessaro;
using platform::HotkeyModifier;

class TrayHotkeyTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<MainWindow> m_window;
    // Where the X server would send a typed key: the window's focused control.
    QWidget* keyTarget() const {
        QWidget* f = m_window->focusWidget();
        return f ? f : m_window.get();
    }
    std::unique_ptr<DialogWatchdog> m_watchdog;
    platform::FakeGlobalHotkey* m_hotkey = nullptr;
    platform::FakeNotificationArea* m_area = nullptr;

    QString home() const { return m_home->path(); }
    static std::string fileText(const QString& path) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll().toStdString();
    }
    QString settingsText() const {
        return QString::fromStdString(fileText(home() + "/config/Tessaro/Lumeric.ini"));
    }
    void writeFile(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // A home of its own (settings, applications, desktop) and the fakes in place of the desktop.
    void start(const QByteArray& settings = {}) {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("HOME", home().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home() + "/config").toUtf8());
        qputenv("XDG_DATA_DIRS", (home() + "/system").toUtf8());
        qunsetenv("XDG_DATA_HOME");
        if (!settings.isEmpty()) writeFile(home() + "/config/Tessaro/Lumeric.ini", settings);
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTRY_VERIFY(m_window->trayAndHotkey());
        auto hotkey = std::make_unique<platform::FakeGlobalHotkey>();
        auto area = std::make_unique<platform::FakeNotificationArea>();
        m_hotkey = hotkey.get();
        m_area = area.get();
        m_window->trayAndHotkey()->replaceSeams(std::move(hotkey), std::move(area));
    }

    // The unit key opens the unit window beside the calculator.
    QWidget* openUnitWindow() {
        QTest::mouseClick(m_window->findChild<QWidget*>("kdwhs"), Qt::LeftButton, {}, QPoint(5, 5));
        QWidget* units = m_window->unitWindow();
        return units && units->isVisible() ? units : nullptr;
    }
    SettingsPanel* openPanel() {
        m_window->popupMenu()->findChild<QAction*>("N12")->trigger();
        return m_window->settingsPanel();
    }
    QLineEdit* edit3() { return m_window->settingsPanel()->findChild<QLineEdit*>("Edit3"); }
    QLabel* report() { return m_window->settingsPanel()->findChild<QLabel*>("HotkeyReport"); }
    // A key as the X11 platform gives it: with its keysym.
    void pressInEdit3(int qtKey, quint32 keysym) {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, 0, keysym, 0);
        QApplication::sendEvent(edit3(), &press);
    }
    using Held = std::optional<platform::FakeGlobalHotkey::Key>;
    static Held held(HotkeyModifier m, int key) { return platform::FakeGlobalHotkey::Key{m, key}; }
    void pressHotkey() {
        platform::FakeHotkeyEvent e{m_hotkey->held->first, m_hotkey->held->second};
        QVERIFY(m_window->trayAndHotkey()->nativeEventFilter("xcb_generic_event_t", &e, nullptr));
    }

private slots:
    void init() { m_watchdog = std::make_unique<DialogWatchdog>(); }
    void cleanup() { closeAndEndWatch(m_window, m_watchdog); }

    // Each key pressed in Edit3 is the hotkey's key at once, stored and grabbed; the radio
    // buttons choose the modifier; a key another program holds is reported beside it.
    void hotkeyFollowsThePanel() {
        start();
        QCOMPARE(m_hotkey->held, held(HotkeyModifier::Ctrl, 49));
        openPanel();
        QCOMPARE(edit3()->text(), QString("49"));
        QVERIFY(report()->isHidden());

        pressInEdit3(Qt::Key_F5, XK_F5);
        QCOMPARE(m_hotkey->held, held(HotkeyModifier::Ctrl, 116));
        QCOMPARE(edit3()->text(), QString("116"));
        QVERIFY(settingsText().contains("Device_HotKey_char=116"));
        // Modifier keys too; where no keysym comes with the key, its Qt key says it.
        QTest::keyClick(edit3(), Qt::Key_Control);
        QCOMPARE(m_hotkey->held, held(HotkeyModifier::Ctrl, 17));
        pressInEdit3(Qt::Key_Exclam, XK_exclam); // Shift+1 is the key 1
        QCOMPARE(m_hotkey->held, held(HotkeyModifier::Ctrl, 49));
        // A key the table does not know leaves the hotkey as it was.
        pressInEdit3(Qt::Key_Hyper_L, XK_Hyper_L);
        QCOMPARE(edit3()->text(), QString("49"));

        m_window->settingsPanel()->findChild<QRadioButton*>("RadioButton10")->click();
        QCOMPARE(m_hotkey->held, held(HotkeyModifier::Alt, 49));
        QVERIFY(settingsText().contains("Device_HotKey=0"));

        m_hotkey->takenByOthers.push_back({HotkeyModifier::Alt, 117});
        pressInEdit3(Qt::Key_F6, XK_F6);
        QCOMPARE(m_hotkey->held, Held());
        QVERIFY(report()->isVisible());
        QCOMPARE(report()->text(), QString::fromUtf8("已占用"));
        QVERIFY(report()->toolTip().contains(QString::fromUtf8("其它程序")));
        m_window->settingsPanel()->findChild<QRadioButton*>("RadioButton9")->click();
        QCOMPARE(m_hotkey->held, held(HotkeyModifier::Ctrl, 117));
        QVERIFY(report()->isHidden());
    }

    void storedHotkeyKeys_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("modifier");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("reported");
        QTest::newRow("no number: the key 1")
            << QByteArray("Device_HotKey_char=abc\nDevice_HotKey=0") << int(HotkeyModifier::Alt)
            << "49"
            << "";
        QTest::newRow("a code no key has")
            << QByteArray("Device_HotKey_char=7") << int(HotkeyModifier::Ctrl) << "7"
            << QString::fromUtf8("无此键");
        QTest::newRow("an unknown modifier is Ctrl")
            << QByteArray("Device_HotKey=5") << int(HotkeyModifier::Ctrl) << "49"
            << "";
    }
    void storedHotkeyKeys() {
        QFETCH(QByteArray, settings);
        QFETCH(int, modifier);
        QFETCH(QString, shown);
        QFETCH(QString, reported);
        start("[Setup]\n" + settings + "\n");
        openPanel();
        QCOMPARE(edit3()->text(), shown);
        if (reported.isEmpty()) {
            QCOMPARE(m_hotkey->held, held(HotkeyModifier(modifier), shown.toInt()));
            QVERIFY(report()->isHidden());
        } else {
            QCOMPARE(m_hotkey->held, Held());
            QCOMPARE(report()->text(), reported);
        }
        // What the file holds is only rewritten by a change.
        QVERIFY(settingsText().contains(QString::fromUtf8(settings.split('\n').first())));
    }

    // The tray button and the hotkey put the calculator away and close the unit window; the
    // hotkey brings it back as it was, the unit window still closed.
    void hidingAndComingBack() {
        start();
        for (const char* k : {"k4", "k2"})
            QTest::mouseClick(m_window->findChild<QWidget*>(k), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(openUnitWindow());
        auto* button = m_window->findChild<QWidget*>("Image7");
        QVERIFY(button);
        QCOMPARE(button->geometry(), QRect(204, 18, 31, 19));
        const QImage released = button->grab().toImage();
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(button->grab().toImage() != released); // the pressed picture
        QVERIFY(m_window->isVisible());
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!m_window->isVisible());
        QVERIFY(!m_window->unitWindow()->isVisible());
        QVERIFY(m_window->trayAndHotkey()->hiddenToTray());
        QCOMPARE(button->grab().toImage(), released);

        pressHotkey();
        QVERIFY(m_window->isVisible());
        QVERIFY(!m_window->unitWindow()->isVisible());
        QVERIFY(!m_window->trayAndHotkey()->hiddenToTray());
        QCOMPARE(m_window->calculator().screen().lcd, std::string("42"));
        pressHotkey();
        QVERIFY(!m_window->isVisible());

        // "显示计算器" in the tray menu brings it back too.
        m_window->trayAndHotkey()->trayMenu()->findChild<QAction*>("N20")->trigger();
        QVERIFY(m_window->isVisible());
        // A key other than the hotkey is not taken from other programs.
        platform::FakeHotkeyEvent other{HotkeyModifier::Alt, 49};
        QVERIFY(
            !m_window->trayAndHotkey()->nativeEventFilter("xcb_generic_event_t", &other, nullptr));
        QVERIFY(m_window->isVisible());
    }

    // Without a notification area a hidden calculator could not be found again: it is
    // minimised, and the hotkey restores it.
    void withoutATrayTheWindowIsMinimised() {
        start();
        m_area->present = false;
        pressHotkey();
        QVERIFY(m_window->isMinimized());
        QVERIFY(m_window->trayAndHotkey()->hiddenToTray());
        pressHotkey();
        QVERIFY(!m_window->isMinimized());
        QVERIFY(m_window->isVisible());
        // Restored by other means (the window list), the hotkey puts it away again.
        pressHotkey();
        m_window->showNormal();
        pressHotkey();
        QVERIFY(m_window->isMinimized());
    }

    // "关闭计算器" in the tray menu ends the program without the exit question, even with
    // "退出提示" on (the watchdog fails the test on any dialog).
    void trayMenuClosesWithoutTheQuestion() {
        start("[Setup]\nDevice_ESC_exit=1\n");
        QMenu* menu = m_window->trayAndHotkey()->trayMenu();
        QCOMPARE(menu->objectName(), QString("TrayPopMenu"));
        QStringList captions;
        for (QAction* a : menu->actions())
            captions << a->objectName() + " " + a->text();
        QCOMPARE(captions, QStringList({QString::fromUtf8("N20 显示计算器"),
                                        QString::fromUtf8("N21 关闭计算器")}));
        menu->findChild<QAction*>("N21")->trigger();
        QVERIFY(!m_window->isVisible());
    }

    // A double click on the LCD shrinks the window to the display and the tape line, the display
    // staying where it was; dragged by the LCD, the read-out snaps to the top edge and comes
    // loose when pulled; a second double click gives the whole calculator back where it stands,
    // with the unit window placed beside it.
    void compactModeDocksAndComesBack() {
        start();
        const QRegion full = m_window->mask();
        QVERIFY(!full.isEmpty());
        QVERIFY(openUnitWindow());
        auto* lcd = m_window->findChild<LcdWidget*>("screen_font");
        const QPoint lcdOnScreen = lcd->mapToGlobal(QPoint());
        const QPoint grip(100, 30);
        QTest::mouseDClick(lcd, Qt::LeftButton, {}, grip);
        QCOMPARE(m_window->geometry(), QRect(275, 246, 388, 112));
        QVERIFY(m_window->mask().isEmpty());
        QCOMPARE(lcd->mapToGlobal(QPoint()), lcdOnScreen);
        QCOMPARE(lcd->pos(), QPoint(14, 18));
        QVERIFY(!m_window->unitWindow()->isVisible());
        QTest::keyClick(keyTarget(), Qt::Key_7); // the keyboard still works
        QCOMPARE(m_window->calculator().screen().lcd, std::string("7"));

        // The edges count in the whole calculator's coordinates: its top is the window's, less 25.
        const QPoint unitBefore = m_window->unitWindow()->pos();
        QTest::mousePress(lcd, Qt::LeftButton, {}, grip);
        QTest::mouseMove(lcd, grip + QPoint(0, -230)); // top 221 - 230 = -9: not yet
        QCOMPARE(m_window->pos(), QPoint(275, 16));
        QTest::mouseMove(lcd, grip + QPoint(0, -1)); // -10: the read-out touches the top
        QCOMPARE(m_window->pos(), QPoint(275, 0));
        QTest::mouseMove(lcd, grip + QPoint(5, 25)); // docked: only across
        QCOMPARE(m_window->pos(), QPoint(280, 0));
        // The unit window followed the pointer, not the snap.
        QCOMPARE(m_window->unitWindow()->pos(), unitBefore + QPoint(5, -231));
        QTest::mouseMove(lcd, grip + QPoint(0, 26));
        QCOMPARE(m_window->pos(), QPoint(280, 55));
        QTest::mouseRelease(lcd, Qt::LeftButton, {}, grip);

        // A panel opened while compact gives the whole calculator back around the read-out, the
        // panel where it belongs.
        m_window->popupMenu()->findChild<QAction*>("N12")->trigger();
        QCOMPARE(m_window->mask(), full);
        QCOMPARE(m_window->geometry(), QRect(QPoint(260, 30), MainWindow::fullSize()));
        QCOMPARE(lcd->pos(), QPoint(34, 43));
        QCOMPARE(m_window->settingsPanel()->pos(), QPoint(46, 20));
        QCOMPARE(m_window->unitWindow()->pos(), QPoint(280, 50));
        QVERIFY(!m_window->unitWindow()->isVisible());
        m_window->hideSettingsPanel();
        // Full again, the edges no longer pull.
        QTest::mousePress(lcd, Qt::LeftButton, {}, grip);
        QTest::mouseMove(lcd, grip + QPoint(-300, -100));
        QTest::mouseRelease(lcd, Qt::LeftButton, {}, grip + QPoint(-300, -100));
        QCOMPARE(m_window->pos(), QPoint(-40, -70));
    }

    // "设为系统默认计算器" asks first, then redirects the system's calculator entry with one of
    // the same name in the user's applications folder, and the same command again takes that
    // back; "添加到桌面快捷方式" writes a runnable launcher into the desktop folder that
    // user-dirs.dirs names.
    void menuCommandsWriteIntoTheUsersFolders() {
        start();
        const QString override = home() + "/.local/share/applications/org.gnome.Calculator.desktop";
        QMenu* menu = m_window->popupMenu();
        QVERIFY(menu->findChild<QAction*>("N16")->isEnabled());
        QVERIFY(menu->findChild<QAction*>("N25")->isEnabled());
        const QString question = QString::fromUtf8("提示|确认替换掉系统自带的简易计算器吗?");
        {
            // No calculator installed: the question, then nothing.
            DialogAnswerer yes(QMessageBox::Yes);
            menu->findChild<QAction*>("N16")->trigger();
            QCOMPARE(yes.texts, QStringList{question});
        }
        writeFile(home() + "/system/applications/org.gnome.Calculator.desktop",
                  "[Desktop Entry]\nName=Calculator\nName[zh_CN]=计算器\nExec=gnome-calculator\n"
                  "Icon=org.gnome.Calculator\nCategories=GNOME;GTK;Utility;Calculator;\n"
                  "DBusActivatable=true\n");
        {
            DialogAnswerer no(QMessageBox::No);
            menu->findChild<QAction*>("N16")->trigger();
            QCOMPARE(no.texts, QStringList{question});
            QVERIFY(!QFile::exists(override));
        }
        {
            DialogAnswerer yes(QMessageBox::Yes);
            menu->findChild<QAction*>("N16")->trigger();
            QCOMPARE(yes.texts, QStringList({question, QString::fromUtf8("提示|替换成功!")}));
        }
        const IniText entry(fileText(override));
        auto key = [&entry](const char* name) {
            return QString::fromStdString(entry.value("Desktop Entry", name).value_or(""));
        };
        // This program while it is installed, the calculator's own command after it.
        QVERIFY2(
            key("Exec").endsWith(QCoreApplication::applicationFilePath() + " gnome-calculator"),
            qPrintable(key("Exec")));
        QCOMPARE(key("Icon"), QString("org.gnome.Calculator"));
        QCOMPARE(key("Name[zh_CN]"), QString::fromUtf8("计算器"));
        QCOMPARE(key("DBusActivatable"), QString("false"));
        {
            // The same command again offers the system's calculator back.
            DialogAnswerer yes(QMessageBox::Yes);
            menu->findChild<QAction*>("N16")->trigger();
            QCOMPARE(yes.texts,
                     QStringList({QString::fromUtf8("提示|确认恢复系统自带的简易计算器吗?"),
                                  QString::fromUtf8("提示|恢复成功!")}));
            QVERIFY(!QFile::exists(override));
        }

        // The desktop folder as the user named it.
        writeFile(home() + "/config/user-dirs.dirs",
                  QString::fromUtf8("XDG_DESKTOP_DIR=\"$HOME/桌面\"\n").toUtf8());
        const QString launcher = home() + QString::fromUtf8("/桌面/Tessaro.desktop");
        for (int i = 0; i < 2; ++i) { // the second one replaces the first without asking
            menu->findChild<QAction*>("N25")->trigger();
            QVERIFY(QFile::exists(launcher));
            QVERIFY(QFileInfo(launcher).isExecutable());
        }
        const IniText desktop(fileText(launcher));
        QCOMPARE(desktop.value("Desktop Entry", "Exec"),
                 QCoreApplication::applicationFilePath().toStdString());
        QCOMPARE(desktop.value("Desktop Entry", "Name"), std::string("Tessaro"));
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TrayHotkeyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TrayHotkeyTest.moc"
