// Where typed keys go, on the real window under Xvfb and openbox (xvfb_run.sh): the user clicks
// and types through the X server (xdotool), as on a desktop, and the test reads where the text
// went: the panel's box or the calculator's display. Openbox gives no window the keyboard when a
// dialog closes, so what the X server calls focused is checked too.
#include "desktop/panels/FormulaPanelView.h"
#include "desktop/panels/TaxPanelView.h"
#include "desktop/panels/ToolPanels.h"
#include "desktop/panels/UnitWindow.h"
#include "desktop/window/CompactMode.h"
#include "desktop/window/MainWindow.h"
#include "tests/gui/DialogGuard.h"
#include "tests/gui/XTools.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace tessaro;

namespace {

using namespace tessaro::xtest;

// A helper's failed check ends the test there, not only the helper.
#define STEP(...)                                                                                  \
    do {                                                                                           \
        __VA_ARGS__;                                                                               \
        if (QTest::currentTestFailed()) return;                                                    \
    } while (false)

QStringList at(QPoint p) { return {"mousemove", QString::number(p.x()), QString::number(p.y())}; }

// The window the X server sends keys to.
WId xFocus() { return run("xdotool", {"getwindowfocus"}).toULongLong(); }

// The two panels with boxes, as the menu opens them.
struct PanelCase {
    const char* menuItem;
    const char* panel;
    const char* firstBox; // where the keys go when it opens
    const char* closeButton;
    const char* uncoveredKey; // a key of the calculator beside it
};
const PanelCase kFormula{"N9", "bds_js", "input_gs", "SpeedButton5", "kjc"};
const PanelCase kTax{"N19", "grsds_panel", "LabeledEdit1", "BitBtn2", "kpf"};

// Answers every message box through the X server once it has the keyboard, by Enter or by a
// click on its button, without blocking: the box runs its own event loop meanwhile. A box still
// up a while after its answer is clicked, as a person would, and the log says what the X server
// had: a test then ends on its checks instead of waiting for its deadline.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(bool byClick) : m_byClick(byClick) {
        ++DialogAnswerer::active; // the watchdog leaves these boxes alone
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(20);
    }
    ~BoxAnswerer() override { --DialogAnswerer::active; }
    QString text; // the first box's
    int boxes = 0;
    bool answered = false;

private:
    static constexpr int kPatienceMs = 3000;

    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        if (box != m_box) {
            m_box = box;
            if (++boxes == 1) text = box->text();
            m_seen.start();
            m_answered.invalidate();
        }
        const bool active = box->isActiveWindow();
        if (!m_answered.isValid()) {
            // A box the window manager has not activated yet is waited for a while, then
            // clicked: Return would go to whatever has the keyboard.
            if (!active && m_seen.elapsed() < kPatienceMs) return;
            answer(box, m_byClick || !active);
        } else if (m_answered.elapsed() >= kPatienceMs) {
            qInfo("a box still up %lld ms after its answer (box %llx, X focus %llx, active %d): "
                  "its button clicked",
                  static_cast<long long>(m_answered.elapsed()),
                  static_cast<unsigned long long>(box->winId()),
                  static_cast<unsigned long long>(xFocus()), active);
            answer(box, true);
        }
    }
    // The click is placed by the X server's idea of where the box is, which the window
    // manager may have moved since Qt last heard.
    void answer(QMessageBox* box, bool byClick) {
        answered = true;
        m_answered.start();
        QStringList args{"key", "Return"};
        if (byClick) {
            QAbstractButton* ok = box->buttons().value(0);
            const QPoint p = ok->mapTo(box, ok->rect().center());
            args = QStringList{"mousemove",
                               "--window",
                               QString::number(box->winId()),
                               QString::number(p.x()),
                               QString::number(p.y()),
                               "click",
                               "1"};
        }
        QProcess::startDetached("xdotool", args);
    }
    bool m_byClick;
    QTimer m_timer;
    QPointer<QMessageBox> m_box; // a later box may be made where this one was
    QElapsedTimer m_seen;
    QElapsedTimer m_answered;
};

} // namespace

class FocusTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<DialogWatchdog> m_watchdog;

    void start(const QByteArray& settings = {}) {
        m_config = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_config->path().toUtf8());
        QDir().mkpath(m_config->path() + "/Tessaro");
        QFile ini(m_config->path() + "/Tessaro/Lumeric.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Setup]\nDevice_sound=0\n" + settings);
        ini.close();
        QGuiApplication::clipboard()->clear();
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTRY_VERIFY(child<QWidget>("k0"));
        QTRY_COMPARE_WITH_TIMEOUT(xFocus(), ourWindow(), kDeadlineMs);
    }
    template <class T = QWidget> T* child(const char* name) const {
        return m_window->findChild<T*>(QString::fromUtf8(name));
    }
    WId ourWindow() const { return m_window->windowHandle()->winId(); }
    QString lcd() const { return QString::fromStdString(m_window->calculator().screen().lcd); }
    QString box(const char* name) const { return child<QLineEdit>(name)->text(); }

    // Input through the X server, to whatever window it gives the keyboard to.
    void type(const QString& text) { xdotool({"type", "--delay", "30", text}); }
    void key(const QString& keys) { xdotool({"key", "--delay", "30", keys}); }
    QPoint global(const char* name, QPoint inside = {-1, -1}) const {
        QWidget* w = name ? child(name) : m_window.get();
        return w->mapToGlobal(inside.x() < 0 ? w->rect().center() : inside);
    }
    void click(QPoint p, int button = 1, int repeat = 1) {
        xdotool(at(p) + QStringList{"click", "--repeat", QString::number(repeat), "--delay", "80",
                                    QString::number(button)});
    }
    void clickKey(const char* name) { click(global(name)); }
    // 2 typed, then the unit window opened by a click on its key and shown.
    void openUnitWindowOver2(UnitWindow*& units) {
        type("2");
        clickKey("kdwhs");
        QTRY_VERIFY(m_window->tools().unitWindow() && m_window->tools().unitWindow()->isVisible());
        units = m_window->tools().unitWindow();
        QVERIFY(QTest::qWaitForWindowExposed(units));
    }
    void drag(QPoint from, QPoint by) {
        xdotool(at(from) + QStringList{"mousedown", "1"});
        xdotool(at(from + by / 2));
        xdotool(at(from + by) + QStringList{"mouseup", "1"});
        QTRY_COMPARE(m_window->drag().active(), false);
    }
    // A command of the LCD's menu, chosen with the mouse.
    void menu(const char* item) {
        click(global("screen_font"), 3);
        QMenu* menu = m_window->popupMenu();
        QTRY_VERIFY(menu->isVisible());
        QAction* action = menu->findChild<QAction*>(item);
        click(menu->mapToGlobal(menu->actionGeometry(action).center()));
        QTRY_VERIFY(!menu->isVisible());
    }
    void open(const PanelCase& p) {
        menu(p.menuItem);
        QTRY_VERIFY(child(p.panel)->isVisible());
    }
    void close(const PanelCase& p) {
        clickKey(p.closeButton);
        QTRY_VERIFY(!child(p.panel)->isVisible());
    }
    // Keys typed now land in the box, after what it holds.
    void typedInto(const char* name, const QString& keys) {
        const QString before = box(name);
        type(keys);
        QTRY_COMPARE(box(name), before + keys);
    }
    void typedIntoCalculator(const QString& digits, const QString& shows) {
        type(digits);
        QTRY_COMPARE(lcd(), shows);
    }
    void compact() {
        const bool was = m_window->drag().compact();
        click(global("screen_font"), 1, 2);
        QTRY_VERIFY(m_window->drag().compact() != was);
    }
    void screenshot(const QString& name) {
        const QByteArray dir = qgetenv("TESSARO_SHOT_DIR");
        if (dir.isEmpty()) return;
        QTest::qWait(300); // for the picture only: what was drawn reaches the server's screen
        run("import", {"-window", "root", QString::fromUtf8(dir) + "/" + name});
    }

private slots:
    void init() { m_watchdog = std::make_unique<DialogWatchdog>(); }
    void cleanup() { closeAndEndWatch(m_window, m_watchdog); }

    // A click anywhere on the calculator beside an open panel leaves the keys in the panel.
    void keysStayInThePanelAfterAClickBesideIt_data() {
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<bool>("secondOpening");
        for (int panel : {0, 1})
            for (const char* clicked : {"body drag", "LCD drag", "jd_hd", "kdwhs", "uncovered key"})
                for (bool second : {false, true})
                    QTest::addRow("%s, %s%s", panel ? "tax" : "formula", clicked,
                                  second ? ", opened again" : "")
                        << panel << clicked << second;
    }
    void keysStayInThePanelAfterAClickBesideIt() {
        QFETCH(int, panel);
        QFETCH(QString, clicked);
        QFETCH(bool, secondOpening);
        const PanelCase& p = panel ? kTax : kFormula;
        start();
        STEP(open(p));
        if (secondOpening) {
            STEP(close(p));
            STEP(open(p));
        }
        type("1");
        QTRY_COMPARE(box(p.firstBox), QString("1"));
        if (clicked == "body drag")
            STEP(drag(global(nullptr, {200, 32}), {30, 20}));
        else if (clicked == "LCD drag")
            STEP(drag(global("screen_font", {60, 40}), {-20, 25}));
        else
            clickKey(clicked == "uncovered key" ? p.uncoveredKey : qPrintable(clicked));
        STEP(typedInto(p.firstBox, "9"));
        QCOMPARE(xFocus(), ourWindow());
        if (clicked == "kdwhs") screenshot("focus-unit-window-beside-panel.png");
    }

    // The angle key beside the formula panel switches the unit and the next Enter recalculates.
    void angleKeyBesideTheFormulaPanel() {
        start();
        STEP(open(kFormula));
        type("SIN(30)");
        key("Return");
        QTRY_COMPARE(box("out_gs"), QString("0.5"));
        clickKey("jd_hd");
        key("Return");
        QTRY_COMPARE(box("out_gs"), QString("-0.988031624092862"));
        QCOMPARE(lcd(), QString("-0.98803162409"));
    }

    // The error box answered, the user's fix goes on where it was typed.
    void theFormulaErrorBoxGivesTheKeysBack_data() {
        QTest::addColumn<bool>("byClick");
        QTest::addColumn<bool>("secondOpening");
        for (bool byClick : {false, true})
            for (bool second : {false, true})
                QTest::addRow("%s%s", byClick ? "clicked" : "Enter", second ? ", opened again" : "")
                    << byClick << second;
    }
    void theFormulaErrorBoxGivesTheKeysBack() {
        QFETCH(bool, byClick);
        QFETCH(bool, secondOpening);
        start();
        STEP(open(kFormula));
        if (secondOpening) {
            STEP(close(kFormula));
            STEP(open(kFormula));
        }
        STEP(typedInto("input_gs", "(1+2"));
        {
            BoxAnswerer answerer(byClick);
            key("Return");
            QTRY_VERIFY_WITH_TIMEOUT(answerer.answered, kDeadlineMs);
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QCOMPARE(answerer.boxes, 1);
            QCOMPARE(answerer.text, QString::fromUtf8("输入的表达式中括号有问题！请仔细检查！"));
        }
        QTRY_COMPARE_WITH_TIMEOUT(xFocus(), ourWindow(), kDeadlineMs);
        STEP(typedInto("input_gs", ")"));
        key("Return");
        QTRY_COMPARE(box("out_gs"), QString("3"));
        QCOMPARE(lcd(), QString("3"));
    }

    // A unit clicked in the unit window, or a constant in the table: the keys stay where they
    // were, with the calculator or in the open panel.
    void theUnitWindowKeepsNoKeys_data() {
        QTest::addColumn<bool>("withPanel");
        QTest::newRow("calculator") << false;
        QTest::newRow("formula panel open") << true;
    }
    void theUnitWindowKeepsNoKeys() {
        QFETCH(bool, withPanel);
        start();
        if (withPanel) open(kFormula);
        UnitWindow* units = nullptr;
        STEP(openUnitWindowOver2(units));
        QTableView* grid = units->grid();
        QSignalSpy picked(grid, &QAbstractItemView::pressed);
        const QRect cell = grid->visualRect(grid->model()->index(2, 0));
        click(grid->viewport()->mapToGlobal(cell.center()));
        QTRY_COMPARE(picked.count(), 1);
        screenshot(withPanel ? "focus-unit-clicked-panel.png" : "focus-unit-clicked.png");
        if (withPanel) {
            STEP(typedInto("input_gs", "3"));
            QCOMPARE(box("input_gs"), QString("23"));
        } else {
            STEP(typedIntoCalculator("3", "23"));
        }
        QTRY_COMPARE(xFocus(), ourWindow());
    }

    void theConstantsTableKeepsNoKeys() {
        start();
        click(global("pi"), 3);
        QTRY_VERIFY(child("gird_cs") && child("gird_cs")->isVisible());
        auto* table = child<QTableView>("gird_cs");
        const QRect cell = table->visualRect(table->model()->index(3, 1));
        click(table->viewport()->mapToGlobal(cell.center()));
        QTRY_COMPARE(lcd(), QString("299792458"));
        xdotool(at(global(nullptr, {460, 500})));
        type("+1");
        key("Return");
        QTRY_COMPARE(lcd(), QString("299792459"));
    }

    // F6 takes the keys into the open unit window's table, for a user without a mouse: the
    // arrows move, Enter picks the unit as a click does, digits still work the calculator; Esc
    // gives the keys back, and a click there takes none afterwards.
    void f6TakesTheKeysIntoTheUnitWindow() {
        start();
        UnitWindow* units = nullptr;
        STEP(openUnitWindowOver2(units));
        QTableView* grid = units->grid();
        const auto cell = [grid](int row) {
            return grid->model()->index(row, 0).data().toString();
        };
        QCOMPARE(cell(1), QString("20 分米"));
        key("F6");
        QTRY_COMPARE_WITH_TIMEOUT(xFocus(), units->windowHandle()->winId(), kDeadlineMs);
        QTRY_VERIFY(grid->hasFocus());
        key("Down");
        key("Return");
        QTRY_COMPARE(cell(1), QString("2 分米"));
        QCOMPARE(cell(0), QString("0.2 米"));
        screenshot("focus-unit-window-by-f6.png");
        type("5");
        QTRY_COMPARE(lcd(), QString("25"));
        QTRY_COMPARE(cell(1), QString("25 分米"));
        key("Escape");
        QTRY_COMPARE_WITH_TIMEOUT(xFocus(), ourWindow(), kDeadlineMs);
        QVERIFY(units->isVisible());
        QCOMPARE(lcd(), QString("25"));
        // The window takes no keys from a click again.
        click(grid->viewport()->mapToGlobal(grid->visualRect(grid->model()->index(0, 0)).center()));
        QTRY_COMPARE(cell(0), QString("25 米"));
        STEP(typedIntoCalculator("1", "251"));
        QTRY_COMPARE(xFocus(), ourWindow());
    }

    // The constants table takes the keys when it opens: the arrows move from the first value,
    // Enter enters the value, Esc closes it and the calculator has the keys again.
    void theConstantsTableByTheKeyboard() {
        start();
        xdotool(at(global(nullptr, {460, 500})));
        click(global("pi"), 3);
        QTRY_VERIFY(child("gird_cs") && child("gird_cs")->isVisible());
        QTRY_VERIFY(child("gird_cs")->hasFocus());
        for (const char* k : {"Down", "Down", "Down", "Return"})
            key(k);
        QTRY_COMPARE(lcd(), QString("299792458"));
        key("Escape");
        QTRY_VERIFY(!child("gird_cs")->isVisible());
        type("+1");
        key("Return");
        QTRY_COMPARE(lcd(), QString("299792459"));
    }

    // Closing one panel gives the keys to the other one still open, then to the calculator.
    void closingOnePanelGivesTheKeysToTheOther_data() {
        QTest::addColumn<bool>("formulaFirst");
        QTest::addColumn<bool>("byEsc");
        for (bool formulaFirst : {true, false})
            for (bool byEsc : {false, true})
                QTest::addRow("%s opened first, closed by %s", formulaFirst ? "formula" : "tax",
                              byEsc ? "Esc" : "its button")
                    << formulaFirst << byEsc;
    }
    void closingOnePanelGivesTheKeysToTheOther() {
        QFETCH(bool, formulaFirst);
        QFETCH(bool, byEsc);
        const PanelCase& under = formulaFirst ? kFormula : kTax;
        const PanelCase& over = formulaFirst ? kTax : kFormula;
        start();
        STEP(open(under));
        STEP(typedInto(under.firstBox, "1"));
        STEP(open(over));
        STEP(typedInto(over.firstBox, "2"));
        if (byEsc) {
            key("Escape");
            QTRY_VERIFY(!child(over.panel)->isVisible());
        } else {
            STEP(close(over));
        }
        STEP(typedInto(under.firstBox, "7"));
        if (byEsc) {
            key("Escape");
            QTRY_VERIFY(!child(under.panel)->isVisible());
        } else {
            STEP(close(under));
        }
        STEP(typedIntoCalculator("7", "7"));
    }

    // Compact mode hides the panel: the keys work the calculator until the panel shows again.
    void compactModeWithAPanelOpen() {
        start();
        STEP(open(kFormula));
        STEP(typedInto("input_gs", "1"));
        STEP(compact());
        STEP(typedIntoCalculator("7", "7"));
        screenshot("focus-compact-with-panel.png");
        QCOMPARE(box("input_gs"), QString("1"));
        STEP(compact());
        STEP(typedInto("input_gs", "9"));
        QCOMPARE(lcd(), QString("7"));
    }

    // Compact mode: Tab and Shift+Tab go round the display and its hand, never into the keys
    // cut off around them; back in full, Tab reaches the keys again.
    void tabInCompactModeGoesRoundTheDisplay_data() {
        QTest::addColumn<QString>("tab");
        QTest::newRow("Tab") << "Tab";
        QTest::newRow("Shift+Tab") << "shift+Tab";
    }
    void tabInCompactModeGoesRoundTheDisplay() {
        QFETCH(QString, tab);
        start();
        QWidget* display = child("screen_font");
        QWidget* hand = child("input_hand");
        QTRY_VERIFY(display->hasFocus());
        STEP(compact());
        for (QWidget* next : {hand, display, hand, display}) {
            key(tab);
            QTRY_VERIFY2(next->hasFocus(), qPrintable(QApplication::focusWidget()->objectName()));
        }
        STEP(typedIntoCalculator("12", "12"));
        STEP(compact());
        // A control that compact mode cuts off, within three Tabs (the hand may come first).
        auto cutOffInCompact = [this] {
            QWidget* w = QApplication::focusWidget();
            return !CompactMode::kRect.contains(
                QRect(w->mapTo(m_window.get(), QPoint()), w->size()));
        };
        for (int i = 0; i < 3 && !cutOffInCompact(); ++i) {
            QWidget* was = QApplication::focusWidget();
            key(tab);
            QTRY_VERIFY(QApplication::focusWidget() != was);
        }
        QVERIFY2(cutOffInCompact(), qPrintable(QApplication::focusWidget()->objectName()));
    }

    // The menu's panel command in compact mode brings the whole calculator back with the panel.
    void aPanelOpenedFromCompactMode_data() {
        QTest::addColumn<int>("panel");
        QTest::newRow("formula") << 0;
        QTest::newRow("tax") << 1;
    }
    void aPanelOpenedFromCompactMode() {
        QFETCH(int, panel);
        const PanelCase& p = panel ? kTax : kFormula;
        start();
        STEP(compact());
        STEP(open(p));
        QVERIFY(!m_window->drag().compact());
        STEP(typedInto(p.firstBox, "5"));
        screenshot(QString("focus-opened-from-compact-%1.png").arg(p.panel));
        QCOMPARE(lcd(), QString("0."));
    }

    // Tab and Shift+Tab go round the panel's own controls and never leave it.
    void tabGoesRoundThePanel_data() {
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("tab");
        QTest::newRow("formula, Tab") << 0 << "Tab";
        QTest::newRow("formula, Shift+Tab") << 0 << "shift+Tab";
        QTest::newRow("tax, Tab") << 1 << "Tab";
        QTest::newRow("tax, Shift+Tab") << 1 << "shift+Tab";
    }
    void tabGoesRoundThePanel() {
        QFETCH(int, panel);
        QFETCH(QString, tab);
        const PanelCase& p = panel ? kTax : kFormula;
        start();
        STEP(open(p));
        QWidget* first = child(p.firstBox);
        QTRY_VERIFY(first->hasFocus());
        QWidget* panelWidget = child(p.panel);
        QList<QWidget*> visited;
        for (int i = 0; i < 12 && (visited.isEmpty() || !first->hasFocus()); ++i) {
            key(tab);
            QTRY_VERIFY(QApplication::focusWidget() !=
                        (visited.isEmpty() ? first : visited.last()));
            QWidget* now = QApplication::focusWidget();
            QVERIFY2(panelWidget->isAncestorOf(now), qPrintable(now->objectName()));
            visited << now;
        }
        QVERIFY2(first->hasFocus(), "Tab came back to the first box");
        QVERIFY(visited.size() >= 4);
        STEP(typedInto(p.firstBox, "9"));
    }

    // Esc closes the panel and nothing else, whatever Esc does on the calculator.
    void escClosesThePanel_data() {
        QTest::addColumn<int>("panel");
        QTest::addColumn<QByteArray>("settings");
        QTest::newRow("formula, Esc clears") << 0 << QByteArray();
        QTest::newRow("tax, Esc clears") << 1 << QByteArray();
        QTest::newRow("formula, Esc closes the program")
            << 0 << QByteArray("Device_ESC_zero=0\nDevice_ESC_exit=0\n");
        QTest::newRow("tax, Esc closes the program")
            << 1 << QByteArray("Device_ESC_zero=0\nDevice_ESC_exit=0\n");
    }
    void escClosesThePanel() {
        QFETCH(int, panel);
        QFETCH(QByteArray, settings);
        const PanelCase& p = panel ? kTax : kFormula;
        start(settings);
        STEP(typedIntoCalculator("4", "4"));
        STEP(open(p));
        STEP(typedInto(p.firstBox, "1"));
        key("Escape");
        QTRY_VERIFY(!child(p.panel)->isVisible());
        STEP(typedIntoCalculator("5", "45"));
        QVERIFY(m_window->isVisible());
    }

    // A pasted formula loses the line breaks and blanks around it; a line break inside it is
    // still a formula the evaluator refuses.
    void aPastedFormulaIsTrimmed_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("error");
        QTest::newRow("a copied line") << "1+2\n"
                                       << "1+2" << QString();
        QTest::newRow("blank lines and blanks around it") << "\r\n  1+2 \t\r\n\n"
                                                          << "1+2" << QString();
        QTest::newRow("a tab in front") << "\t1+2"
                                        << "1+2" << QString();
        QTest::newRow("a line break inside")
            << "1+\n2\n"
            << "1+\n2" << QString::fromUtf8("输入的表达式无效或含有无效字符！请按格式输入！");
    }
    void aPastedFormulaIsTrimmed() {
        QFETCH(QString, clipboard);
        QFETCH(QString, input);
        QFETCH(QString, error);
        start();
        QGuiApplication::clipboard()->setText(clipboard);
        STEP(open(kFormula));
        QCOMPARE(box("input_gs"), input);
        BoxAnswerer answerer(false);
        key("Return");
        if (error.isEmpty()) {
            QTRY_COMPARE(box("out_gs"), QString("3"));
            QCOMPARE(lcd(), QString("3"));
            QVERIFY(!answerer.answered);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(answerer.answered, kDeadlineMs);
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QCOMPARE(answerer.boxes, 1);
            QCOMPARE(answerer.text, error);
            QCOMPARE(lcd(), QString("0."));
        }
        // Pasted with Ctrl+V into the box, the same.
        key("ctrl+a");
        key("ctrl+v");
        QTRY_COMPARE(box("input_gs"), input);
    }
};

QTEST_MAIN(FocusTest)
#include "FocusXvfbTest.moc"
