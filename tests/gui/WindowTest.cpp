// The real window, driven offscreen by object name with the mouse and the keyboard.
#include "desktop/integration/WindowBeneathLink.h"
#include "desktop/settings/SettingsPanel.h"
#include "desktop/window/Controls.h"
#include "desktop/window/MainWindow.h"
#include "platform/Fakes.h"
#include "tests/gui/DialogGuard.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <sys/stat.h>

using namespace tessaro;

class WindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<MainWindow> m_window;
    // Where the X server would send a typed key: the window's focused control.
    QWidget* keyTarget() const {
        QWidget* f = m_window->focusWidget();
        return f ? f : m_window.get();
    }

    QString settingsText() const {
        QFile f(m_config->path() + "/Tessaro/Lumeric.ini");
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    QWidget* key(const char* name) const { return m_window->findChild<QWidget*>(name); }
    void click(const char* name, Qt::MouseButton b = Qt::LeftButton) {
        QWidget* w = key(name);
        QVERIFY2(w, name);
        QTest::mouseClick(w, b, {}, QPoint(5, 5));
    }
    std::string lcd() const { return m_window->calculator().screen().lcd; }
    void start(const QString& settings = {}) {
        m_config = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_config->path().toUtf8());
        if (!settings.isEmpty()) {
            QDir().mkpath(m_config->path() + "/Tessaro");
            QFile f(m_config->path() + "/Tessaro/Lumeric.ini");
            f.open(QIODevice::WriteOnly);
            f.write(settings.toUtf8());
        }
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // The key controls come right after the first paint, the tape line's text once its font
        // is loaded.
        QTRY_VERIFY(key("k0"));
        QTRY_VERIFY(!m_window->findChild<QLabel*>("show_gs")->text().isEmpty());
        // The LCD takes the keys when the window becomes active, which may come after the first
        // paint (and redraws the LCD).
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTRY_VERIFY(m_window->findChild<QWidget*>("screen_font")->hasFocus());
    }

    // Starts the window on a configuration folder that the test has prepared.
    void startIn(std::unique_ptr<QTemporaryDir> config) {
        qputenv("XDG_CONFIG_HOME", config->path().toUtf8());
        m_config = std::move(config);
        m_window = std::make_unique<MainWindow>();
        m_window->show();
    }

    std::unique_ptr<DialogWatchdog> m_watchdog;

private slots:
    void init() { m_watchdog = std::make_unique<DialogWatchdog>(); }
    void cleanup() { closeAndEndWatch(m_window, m_watchdog); }

    void startsWithZeroAndTheWelcomeLine() {
        start();
        QCOMPARE(lcd(), std::string("0."));
        auto* tape = m_window->findChild<QLabel*>("show_gs");
        QVERIFY(tape);
        QCOMPARE(tape->text(), QString::fromUtf8("欢迎使用Tessaro V2.15版"));
        QVERIFY(QFile::exists(m_config->path() + "/Tessaro/Ramblet.ini"));
        // A first start stores automatic output as off.
        QVERIFY(settingsText().contains("Device_AutoCopyTo=0"));
        QVERIFY(!m_window->mask().isEmpty());
        QVERIFY(!m_window->mask().contains(QPoint(0, 0)));
        QVERIFY(m_window->mask().contains(QPoint(200, 300)));
        // The icon is set once the window has been painted.
        QCOMPARE(m_window->windowIcon().availableSizes().value(0), QSize(256, 256));
    }

    void everyKeyIsAControlOnItsRectangle() {
        start();
        for (size_t i = 0; i < keyCount(); ++i) {
            const KeyDef& k = keyDef(static_cast<KeyId>(i));
            QWidget* w = key(k.name);
            QVERIFY2(w, k.name);
            QCOMPARE(w->geometry(), QRect(k.rect.x, k.rect.y, k.rect.w, k.rect.h));
        }
        QCOMPARE(key("kycf")->toolTip(), QString::fromUtf8("n次方(右键为n次方根)"));
    }

    // What a screen reader is given: push buttons named in words that press through their action,
    // the LCD read as a number with the indicators described, the base switch valued by its base.
    void screenReaderSeesNamedOperableControls() {
        start();
        for (size_t i = 0; i < keyCount(); ++i) {
            const KeyDef& k = keyDef(static_cast<KeyId>(i));
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(key(k.name));
            QVERIFY2(a, k.name);
            const QString name = a->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty() && name != k.name, k.name);
            if (k.id == KeyId::Image5) continue;
            // The voice and angle keys are switches: check boxes that say where they stand.
            const bool toggle = k.id == KeyId::voice || k.id == KeyId::jd_hd;
            QCOMPARE(a->role(), toggle ? QAccessible::CheckBox : QAccessible::Button);
            if (toggle) QVERIFY2(a->state().checkable && a->state().checked, k.name);
            QVERIFY(a->state().focusable);
        }
        auto press = [this](const char* spoken) {
            for (size_t i = 0; i < keyCount(); ++i) {
                QAccessibleInterface* a =
                    QAccessible::queryAccessibleInterface(key(keyDef(static_cast<KeyId>(i)).name));
                if (a->text(QAccessible::Name) != QString::fromUtf8(spoken)) continue;
                a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                return;
            }
            QFAIL(spoken);
        };
        for (const char* k : {"1", "2", "加", "3", "等于"})
            press(k);
        QCOMPARE(lcd(), std::string("15"));
        QAccessibleInterface* screen = QAccessible::queryAccessibleInterface(key("screen_font"));
        QCOMPARE(screen->text(QAccessible::Name), QString("15"));
        QVERIFY(!screen->text(QAccessible::Description).contains(QString::fromUtf8("存储")));
        press("存储数值");
        QVERIFY(screen->text(QAccessible::Description).contains(QString::fromUtf8("存储")));
        QAccessibleInterface* dial = QAccessible::queryAccessibleInterface(key("Image5"));
        QCOMPARE(dial->text(QAccessible::Value), QString::fromUtf8("十进制"));
        dial->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
        QCOMPARE(dial->text(QAccessible::Value), QString::fromUtf8("八进制"));
        QCOMPARE(lcd(), std::string("17"));
    }

    // Tab walks the LCD, the base switch and the keys as they are read; Space presses the key
    // that has the focus, Shift+Space gives its right button, Enter stays Equals, and the
    // calculator's own keys keep working meanwhile.
    void tabReachesTheKeysInReadingOrder() {
        start();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // Until the user tabs, the LCD has the focus: Enter is Equals, not a key.
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("screen_font"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("Image5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* first = QApplication::focusWidget();
        QVERIFY(first);
        // The top row: M÷, the voice key, then backspace.
        QCOMPARE(first->objectName(), QString("mdiv"));
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("voice"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("tg"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
        QCOMPARE(lcd(), std::string("7"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); // backspace
        QCOMPARE(lcd(), std::string("0"));
        // 1 + 2, Enter on the focused backspace key: Equals.
        for (Qt::Key k : {Qt::Key_1, Qt::Key_Plus, Qt::Key_2, Qt::Key_Return})
            QTest::keyClick(QApplication::focusWidget(), k);
        QCOMPARE(lcd(), std::string("3"));
        // Shift+Space on sin: its right button, sin⁻¹.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QTest::keyClicks(QApplication::focusWidget(), "0.5");
        QWidget* sin = m_window->findChild<QWidget*>("ksin");
        sin->setFocus(Qt::TabFocusReason);
        QTest::keyClick(sin, Qt::Key_Space, Qt::ShiftModifier);
        QCOMPARE(lcd(), std::string("30"));
        QTest::keyClick(sin, Qt::Key_Space);
        QCOMPARE(lcd(), std::string("0.5"));
    }

    void mouseComputesAndTheLcdShowsTheGlyphs() {
        start();
        for (const char* k : {"k1", "k2", "kadd", "k3", "kdy"})
            click(k);
        QCOMPARE(lcd(), std::string("15"));
        auto* screen = m_window->findChild<LcdWidget*>("screen_font");
        QVERIFY(screen);
        // The rightmost cell holds the glyph of 5, the one before it that of 1, then blank.
        QCOMPARE(screen->picture().copy(334, 11, 21, 48), m_window->pictures().glyph('5'));
        QCOMPARE(screen->picture().copy(309, 11, 21, 48), m_window->pictures().glyph('1'));
        const QImage blank = screen->picture().copy(284, 11, 21, 48);
        QCOMPARE(blank.pixel(10, 24), qRgb(198, 234, 244));
        QCOMPARE(screen->toolTip(), QString("15"));
    }

    // A key press redraws the LCD once, and a key that changes nothing there not at all.
    void oneLcdRepaintPerRefresh() {
        start();
        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* e) override {
                paints += e->type() == QEvent::Paint;
                return false;
            }
        } counter;
        auto* screen = m_window->findChild<LcdWidget*>("screen_font");
        screen->repaint(); // nothing left over from the start to paint
        screen->installEventFilter(&counter);
        QTest::mousePress(key("k5"), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(counter.paints, 1);
        QTest::mouseRelease(key("k5"), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(counter.paints, 1);
        click("voice"); // the loudspeaker goes out
        QCOMPARE(counter.paints, 2);
    }

    void keysShowTheirPressedAndReleasedFaces() {
        start();
        auto* k7 = m_window->findChild<KeyWidget*>("k7");
        QVERIFY(k7->face().isNull());
        // The right button on a digit key shows no pressed face.
        QTest::mousePress(k7, Qt::RightButton, {}, QPoint(5, 5));
        QVERIFY(k7->face().isNull());
        QTest::mouseRelease(k7, Qt::RightButton, {}, QPoint(5, 5));
        QTest::mousePress(k7, Qt::LeftButton, {}, QPoint(5, 5));
        const QImage pressed = k7->face();
        QTest::mouseRelease(k7, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(k7->face(), m_window->pictures().released().copy(k7->geometry()));
        QVERIFY(pressed != k7->face());
        QCOMPARE(lcd(), std::string("7"));
    }

    void indicatorsAppearOnTheLcd() {
        start();
        click("k5");
        click("kadd");
        auto* screen = m_window->findChild<LcdWidget*>("screen_font");
        const QImage addPicture = m_window->pictures().indicator(6);
        QCOMPARE(screen->picture().copy(346 - 34, 45 - 43, 9, 9), addPicture);
        click("k3");
        QVERIFY(screen->picture().copy(346 - 34, 45 - 43, 9, 9) != addPicture);
    }

    void keyboardReachesTheSameKeys() {
        start();
        QTest::keyClick(keyTarget(), Qt::Key_7);
        QTest::keyClick(keyTarget(), Qt::Key_Plus, Qt::KeypadModifier);
        QTest::keyClick(keyTarget(), Qt::Key_Asterisk); // Shift+8 is the digit 8
        QTest::keyClick(keyTarget(), Qt::Key_Return);
        QCOMPARE(lcd(), std::string("15"));
        // The main keyboard's slash does nothing; the keypad's divides.
        QTest::keyClick(keyTarget(), Qt::Key_Slash);
        QCOMPARE(m_window->calculator().state().pendingOp, PendingOp::None);
        QTest::keyClick(keyTarget(), Qt::Key_Slash, Qt::KeypadModifier);
        QCOMPARE(m_window->calculator().state().pendingOp, PendingOp::Div);
        // Ctrl alone works the memory keys, with a face for 100 ms.
        QTest::keyClick(keyTarget(), Qt::Key_3);
        QTest::keyClick(keyTarget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(static_cast<double>(m_window->calculator().state().memoryValue), 3.0);
        auto* ms = m_window->findChild<KeyWidget*>("ms");
        QVERIFY(!ms->face().isNull());
        QTRY_COMPARE(ms->face(), m_window->pictures().released().copy(ms->geometry()));
        // Ctrl+Shift with + is the add key, not memory add.
        QTest::keyClick(keyTarget(), Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_window->calculator().state().pendingOp, PendingOp::Add);
        // Letters are hexadecimal digits only in hexadecimal.
        QTest::keyClick(keyTarget(), Qt::Key_Escape);
        QTest::keyClick(keyTarget(), Qt::Key_A);
        QCOMPARE(lcd(), std::string("0."));
        QTest::keyClick(keyTarget(), Qt::Key_PageDown);
        QTest::keyClick(keyTarget(), Qt::Key_9);
        QTest::keyClick(keyTarget(), Qt::Key_Backspace);
        QCOMPARE(lcd(), std::string("0"));
    }

    void voiceKeyStoresItsSetting() {
        start();
        QVERIFY(m_window->calculator().state().voiceOn);
        click("voice");
        QVERIFY(!m_window->calculator().state().voiceOn);
        QVERIFY(settingsText().contains("Device_sound=0"));
        click("voice");
        QVERIFY(settingsText().contains("Device_sound=1"));
        QVERIFY(!settingsText().contains("Device_sound=0"));
    }

    void settingsAreLoaded() {
        start("[Setup]\nDevice_sound=0\nDevice_angle=0\nDevice_1000=1\nDevice_point=abc\nDevice_"
              "capture=7\n");
        QVERIFY(!m_window->calculator().state().voiceOn);
        QVERIFY(!m_window->calculator().state().angleUnit);
        for (const char* k : {"k1", "k2", "k3", "k4", "kp", "k6"})
            click(k);
        // Separators on, and a stored decimal-places text that is no number rounds to whole
        // numbers.
        QCOMPARE(lcd(), std::string("1,235"));
        QCOMPARE(m_window->settings().Device_capture, std::string("1"));
    }

    void aFailedWriteWarnsInTwoSteps() {
        // The settings file's place is taken by a folder, so no write can succeed.
        auto config = std::make_unique<QTemporaryDir>();
        QDir().mkpath(config->path() + "/Tessaro/Lumeric.ini");
        DialogAnswerer no(QMessageBox::No);
        startIn(std::move(config));
        QTRY_COMPARE(no.texts.size(), 2);
        QTRY_VERIFY(key("voice"));
        QVERIFY(no.texts[0].startsWith(QString::fromUtf8("警告|软件参数设置失败!")));
        QCOMPARE(no.texts[1], QString::fromUtf8("提示|是否继续提示该警告信息!"));
        // Qt's own buttons speak Chinese too.
        QCOMPARE(no.buttons[0], QString::fromUtf8("确定"));
        QCOMPARE(no.buttons[1], QString::fromUtf8("否,是"));
        // Answered No: later failures stay quiet, and the change holds for this run.
        click("voice");
        QTest::qWait(100);
        QCOMPARE(no.texts.size(), 2);
        QVERIFY(!m_window->calculator().state().voiceOn);
    }

    void filesThatCannotBeWrittenStayAndWarn_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("link");
        QTest::newRow("the settings file is a link to /dev/zero") << "Lumeric.ini"
                                                                  << "/dev/zero";
        QTest::newRow("the settings file is a FIFO") << "Lumeric.ini"
                                                     << "";
        QTest::newRow("the welcome file links to a folder not there") << "Ramblet.ini"
                                                                      << "unmounted/Ramblet.ini";
        // Written through, the link would have replaced the notes with settings.
        QTest::newRow("the settings file links to the user's notes") << "Lumeric.ini"
                                                                     << "notes.txt";
        QTest::newRow("the settings file is read-only (mode 444)") << "Lumeric.ini"
                                                                   << "444";
    }
    void filesThatCannotBeWrittenStayAndWarn() {
        QFETCH(QString, file);
        QFETCH(QString, link);
        auto config = std::make_unique<QTemporaryDir>();
        const QString path = config->path() + "/Tessaro/" + file;
        QDir().mkpath(config->path() + "/Tessaro");
        const QString notes = config->path() + "/notes.txt";
        const QByteArray kept = "[Setup]\nDevice_sound=1\n";
        auto writeFile = [](const QString& at, const QByteArray& bytes) {
            QFile f(at);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        auto fileBytes = [](const QString& at) {
            QFile f(at);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        if (link.isEmpty()) {
            QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
        } else if (link == "444") {
            writeFile(path, kept);
            QVERIFY(QFile::setPermissions(path,
                                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        } else {
            if (link == "notes.txt") writeFile(notes, kept);
            QVERIFY(QFile::link(link.startsWith('/') ? link : config->path() + "/" + link, path));
        }
        const QFileInfo before(path);
        const QString configPath = config->path();
        DialogAnswerer yes(QMessageBox::Yes);
        startIn(std::move(config));
        QTRY_COMPARE(yes.texts.size(), 2);
        QVERIFY(yes.texts[0].startsWith(QString::fromUtf8("警告|软件参数设置失败!")));
        QTRY_VERIFY(key("k0"));
        QTRY_COMPARE(m_window->findChild<QLabel*>("show_gs")->text(),
                     QString::fromUtf8("欢迎使用Tessaro V2.15版"));
        QVERIFY(m_window->calculator().state().voiceOn);
        const QFileInfo after(path);
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.symLinkTarget(), before.symLinkTarget());
        QCOMPARE(after.isFile(), before.isFile());
        if (link == "444" || link == "notes.txt") {
            QCOMPARE(fileBytes(link == "444" ? path : configPath + "/notes.txt"), kept);
            QCOMPARE(after.permissions(), before.permissions());
        }
    }

    void menuHoldsEveryItemInOrder() {
        start();
        QMenu* menu = m_window->popupMenu();
        QStringList names;
        for (QAction* a : menu->actions())
            names << a->objectName();
        QCOMPARE(names, QStringList({"N1", "N3", "N6", "N8", "N15", "N4", "N5", "N7", "N9", "N19",
                                     "N10", "N12", "N16", "N25", "N11", "N2"}));
        auto* n8 = menu->findChild<QAction*>("N8");
        QVERIFY(n8->isChecked());
        QVERIFY(!n8->isEnabled());
        QVERIFY(menu->findChild<QAction*>("N9")->isEnabled());
        QVERIFY(menu->findChild<QAction*>("N16")->isEnabled());
        menu->findChild<QAction*>("N3")->trigger();
        QVERIFY(settingsText().contains("Device_AutoCopyTo=1"));
        QVERIFY(n8->isEnabled());
        menu->findChild<QAction*>("N5")->trigger();
        QCOMPARE(m_window->outputForm(), OutputForm::RmbInDigits);
        QVERIFY(!n8->isChecked());
    }

    void settingsPanelStoresEachChange() {
        start();
        m_window->popupMenu()->findChild<QAction*>("N12")->trigger();
        SettingsPanel* panel = m_window->settingsPanel();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->pos(), QPoint(46, 20));
        auto* separators = panel->findChild<QCheckBox*>("CheckBox1");
        QVERIFY(separators);
        separators->click();
        QVERIFY(settingsText().contains("Device_1000=1"));
        for (const char* k : {"k1", "k2", "k3", "k4"})
            click(k);
        QCOMPARE(lcd(), std::string("1,234"));
        panel->findChild<QPushButton*>("Button1")->click();
        QVERIFY(!panel->isVisible());
    }

    // Every control whole: inside the panel, apart from the others, its caption within its
    // width by the font's own metrics; the decimal places change by the arrows alone.
    void settingsPanelIsReadable() {
        start();
        m_window->popupMenu()->findChild<QAction*>("N12")->trigger();
        SettingsPanel* panel = m_window->settingsPanel();
        QCOMPARE(panel->size(), QSize(337, 393));
        QList<QWidget*> controls;
        for (QWidget* w : panel->findChildren<QWidget*>()) {
            const bool leaf = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) ||
                              qobject_cast<QAbstractSpinBox*>(w) ||
                              (qobject_cast<QLineEdit*>(w) &&
                               !qobject_cast<QAbstractSpinBox*>(w->parentWidget()));
            if (leaf && w->isVisible()) controls << w;
        }
        QVERIFY(controls.size() >= 20);
        auto place = [panel](QWidget* w) {
            return QRect(w->mapTo(panel, QPoint(0, 0)), w->size());
        };
        for (QWidget* w : controls) {
            const QByteArray name = w->objectName().toUtf8();
            QVERIFY2(panel->rect().contains(place(w)), name);
            QVERIFY2(w->height() >= w->sizeHint().height(), name);
            QVERIFY2(w->width() >= w->minimumSizeHint().width(), name);
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                QVERIFY2(b->width() >= b->sizeHint().width() &&
                             b->fontMetrics().horizontalAdvance(b->text()) < b->width(),
                         name);
            if (auto* l = qobject_cast<QLabel*>(w))
                QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(),
                         name);
            for (QWidget* other : controls)
                if (other != w)
                    QVERIFY2(!place(w).intersects(place(other)),
                             name + " overlaps " + other->objectName().toUtf8());
        }
        for (auto* box : panel->findChildren<QGroupBox*>()) {
            QVERIFY2(box->fontMetrics().horizontalAdvance(box->title()) + 8 < box->width(),
                     box->objectName().toUtf8());
            QVERIFY2(panel->rect().contains(place(box)), box->objectName().toUtf8());
        }

        auto* places = panel->findChild<QSpinBox*>("UpDown1");
        QStyleOptionSpinBox option;
        option.initFrom(places);
        option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        const QRect up = places->style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                         QStyle::SC_SpinBoxUp, places);
        const QRect down = places->style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                           QStyle::SC_SpinBoxDown, places);
        QVERIFY(up.height() >= 6 && down.height() >= 6);
        QCOMPARE(places->value(), -1);
        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(places, Qt::LeftButton, {}, up.center());
        QCOMPARE(places->value(), 3);
        QVERIFY(settingsText().contains("Device_point=3"));
        QTest::mouseClick(places, Qt::LeftButton, {}, down.center());
        QCOMPARE(places->value(), 2);
        QVERIFY(settingsText().contains("Device_point=2"));
    }

    // Esc that closes the pop-up menu reaches the window only as a release: it must not close it.
    void escapeThatClosesTheMenuKeepsTheCalculator() {
        start("[Setup]\nDevice_ESC_zero=0\nDevice_ESC_exit=0\n");
        m_window->showPopupMenu(m_window->mapToGlobal(QPoint(200, 70)));
        QMenu* menu = m_window->popupMenu();
        QTRY_VERIFY(menu->isVisible());
        QTest::keyPress(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
        QTest::keyRelease(keyTarget(), Qt::Key_Escape);
        QVERIFY(m_window->isVisible());
        // A whole press and release still closes it.
        QTest::keyClick(keyTarget(), Qt::Key_Escape);
        QVERIFY(!m_window->isVisible());
    }

    // The body and the LCD move the window; the tape line does not.
    void draggingByBodyAndLcdOnly() {
        start();
        auto drag = [this](QWidget* w, QPoint at) {
            const QPoint before = m_window->pos();
            QTest::mousePress(w, Qt::LeftButton, {}, at);
            QTest::mouseMove(w, at + QPoint(30, 20));
            QTest::mouseRelease(w, Qt::LeftButton, {}, at + QPoint(30, 20));
            return m_window->pos() - before;
        };
        QCOMPARE(drag(m_window->findChild<QLabel*>("show_gs"), QPoint(100, 6)), QPoint(0, 0));
        QCOMPARE(drag(m_window->findChild<LcdWidget*>("screen_font"), QPoint(100, 30)),
                 QPoint(30, 20));
        QCOMPARE(drag(m_window.get(), QPoint(30, 300)), QPoint(30, 20));
    }

    // A stand-in editor beneath the calculator, kept by the window; returned to watch it.
    platform::FakeWindowBeneath* editorBeneath() {
        auto fake = std::make_unique<platform::FakeWindowBeneath>();
        platform::WindowFacts calculator{true, false, true, false, "Tessaro"};
        platform::WindowFacts editor{true, false, false, false, "notes.txt - Mousepad"};
        fake->stack = {{1, calculator}, {7, editor}};
        platform::FakeWindowBeneath* seen = fake.get();
        m_window->windowBeneath().usePlatform(std::move(fake));
        return seen;
    }
    QString tapeText() const { return m_window->findChild<QLabel*>("show_gs")->text(); }

    // Equals types its result; keys pressed meanwhile wait and count once, in order.
    void resultsAreTypedIntoTheWindowBeneath() {
        start("[Setup]\nDevice_AutoCopyTo=1\nDevice_input_enter=1\nDevice_sound=0\n");
        platform::FakeWindowBeneath* editor = editorBeneath();
        for (const char* k : {"k1", "k2", "kadd", "k3", "kdy", "k7", "ksum", "k6"})
            click(k);
        QVERIFY(m_window->host().busy());
        QCOMPARE(lcd(), std::string("15"));
        auto* kdy = m_window->findChild<KeyWidget*>("kdy");
        QCOMPARE(kdy->face(), m_window->pictures().released().copy(kdy->geometry()));
        QTRY_COMPARE(lcd(), std::string("6"));
        QVERIFY(!m_window->host().busy());
        QCOMPARE(m_window->calculator().state().pendingOp, PendingOp::Mul);
        click("kdy");
        QTRY_VERIFY(!m_window->host().busy());
        QStringList calls;
        for (const platform::FakeCall& c : editor->calls)
            calls << QString::fromStdString(c.describe());
        QCOMPARE(calls, QStringList({"0 activate 7", "0 type 7 '1' 12ms", "0 type 7 '5' 12ms",
                                     "0 keys 7 Return", "0 activate 7", "0 type 7 '4' 12ms",
                                     "0 type 7 '2' 12ms", "0 keys 7 Return"}));
    }

    // The hand: nothing highlighted here (no PRIMARY offscreen), so Ctrl+C and the clipboard's
    // answer; the pending operation takes the value. No answer: the error on the tape line.
    void theHandGrabsTheSelectionBeneath() {
        start("[Setup]\nDevice_sound=0\n");
        platform::FakeWindowBeneath* editor = editorBeneath();
        click("k5");
        click("kadd");
        click("input_hand");
        QVERIFY(m_window->calculator().state().grabInProgress);
        QTRY_VERIFY(!editor->calls.empty() && editor->calls.back().text == "ctrl+c");
        QGuiApplication::clipboard()->setText("12 30 8");
        QTRY_COMPARE(lcd(), std::string("50"));
        QCOMPARE(tapeText(), QString::fromUtf8("输入:12+30+8"));
        click("kdy");
        QCOMPARE(lcd(), std::string("55"));

        editor->calls.clear();
        click("input_hand");
        QTRY_COMPARE(tapeText(), QString::fromUtf8("错误! 抓取的数据或公式无效!!!"));
        QCOMPARE(lcd(), std::string("55"));
        QCOMPARE(editor->calls.size(), size_t{2});
    }

    // Without an X11 display output and grab do nothing, and say so once.
    void withoutX11OutputAndGrabSaySoOnce() {
        start("[Setup]\nDevice_AutoCopyTo=1\nDevice_sound=0\n");
        m_window->windowBeneath().usePlatform(nullptr);
        DialogAnswerer ok(QMessageBox::Ok);
        for (const char* k : {"k1", "kadd", "k1", "kdy", "kdy", "input_hand"})
            click(k);
        QTRY_COMPARE(ok.texts.size(), 1);
        QVERIFY(ok.texts[0].startsWith(QString::fromUtf8("提示|没有可用的 X11 显示")));
        click("input_hand");
        QTest::qWait(100);
        QCOMPARE(ok.texts.size(), 1);
        QCOMPARE(lcd(), std::string("2"));
    }

    void escapeAndF1() {
        start("[Setup]\nDevice_ESC_zero=0\nDevice_ESC_exit=0\n");
        QTest::keyClick(keyTarget(), Qt::Key_F1);
        QVERIFY(m_window->helpWindow()->isVisible());
        QTest::keyClick(keyTarget(), Qt::Key_Escape);
        QVERIFY(!m_window->isVisible());
    }
};

int main(int argc, char** argv) {
    // Offscreen unless told otherwise: the panel's layout is also checked on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowTest.moc"
