// The formula panel, the income tax panel, the constants table and the unit window on the real
// window, offscreen, found by object name and worked with the mouse and the keyboard.
#include "desktop/panels/ConstantsGrid.h"
#include "desktop/panels/FormulaPanelView.h"
#include "desktop/panels/PanelLook.h"
#include "desktop/panels/TaxPanelView.h"
#include "desktop/panels/ToolPanels.h"
#include "desktop/panels/UnitWindow.h"
#include "desktop/window/MainWindow.h"
#include "tests/gui/DialogGuard.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace tessaro;

// Drives a real MainWindow with synthetic clicks, typed keys and menu actions, then compares what
// its panels, tables and calculator display show. Qt Test runs init before a test or data row and
// cleanup after it, so a watchdog for dialogs is in place before a window exists. The tests build
// their window through start, which points the configuration at a temporary folder, and reach
// widgets by object name through child. The window, its folder and the watchdog are shared state,
// replaced from test to test. Widget pointers found by a test hold only as long as the window they
// came from.
class PanelsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<MainWindow> m_window;
    // Where the X server would send a typed key: the window's focused control.
    QWidget* keyTarget() const {
        // With no control focused the key goes to the window itself, which is how the tests type
        // on the calculator once the panels are closed.
        QWidget* f = m_window->focusWidget();
        return f ? f : m_window.get();
    }
    std::unique_ptr<DialogWatchdog> m_watchdog;

    // A window on a configuration folder of its own, or on the last one again.
    void start(bool sameFolder = false) {
        // The old window goes first, while its configuration folder still exists, since replacing
        // m_config below deletes that folder from the disk. With sameFolder set, m_config must
        // already hold a folder, made by an earlier start or by the test itself.
        m_window.reset();
        if (!sameFolder) m_config = std::make_unique<QTemporaryDir>();
        // Set before the window is constructed, so that the new window finds its settings under
        // this folder and not under the user's own.
        qputenv("XDG_CONFIG_HOME", m_config->path().toUtf8());
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // The calculator's keys may appear some time after the window is active, so this polls for
        // k0 before a test looks up or clicks a key.
        QTRY_VERIFY(child<QWidget>("k0"));
    }
    template <class T> T* child(const char* name) const {
        // Searches all levels below the window and gives null when nothing matches in both name
        // and type. Tests use that null to show that a panel has not been made yet.
        return m_window->findChild<T*>(QString::fromUtf8(name));
    }
    void click(QWidget* w, Qt::MouseButton b = Qt::LeftButton) {
        // A widget that was not found becomes a reported failure here instead of a null pointer
        // handed to mouseClick.
        QVERIFY(w);
        // Clicks near the top left corner, not in the centre that QTest takes by default.
        QTest::mouseClick(w, b, {}, QPoint(5, 5));
    }
    void key(const char* name, Qt::MouseButton b = Qt::LeftButton) {
        click(child<QWidget>(name), b);
    }
    // Triggers the action directly, without opening the popup menu.
    void menu(const char* item) { m_window->popupMenu()->findChild<QAction*>(item)->trigger(); }
    // Reads the text from the calculator's screen state, not from painted pixels.
    std::string lcd() const { return m_window->calculator().screen().lcd; }
    QString settingsText() const {
        // Reads the file on disk, so a test sees only what the window has already written, not
        // values it still holds in memory.
        QFile f(m_config->path() + "/Tessaro/Lumeric.ini");
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    // A click in the middle of a cell of a grid, in its model's rows.
    static void clickCell(QTableView* grid, int row, int column) {
        // visualRect answers in viewport coordinates, so the click goes to the viewport and not to
        // the grid, whose header would shift it. The cell must be scrolled into view first, as
        // nothing here scrolls to it.
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    static QString cellText(QTableView* grid, int row, int column) {
        return grid->model()->index(row, column).data().toString();
    }

private slots:
    void init() { m_watchdog = std::make_unique<DialogWatchdog>(); }
    void cleanup() { closeAndEndWatch(m_window, m_watchdog); }

    void nothingIsMadeBeforeItIsUsed() {
        start();
        for (const char* name : {"bds_js", "grsds_panel", "gird_cs"})
            QVERIFY2(!child<QWidget>(name), name);
        // unitWindow is asked as well as the list of top-level widgets, because a window of its
        // own need not be found among the main window's children.
        QVERIFY(!m_window->unitWindow());
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != "Form2");
    }

    void formulaPanelOpensWithTheClipboardSelected() {
        start();
        QGuiApplication::clipboard()->setText("5+5");
        menu("N9");
        auto* panel = child<FormulaPanelView>("bds_js");
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(panel->geometry(), QRect(8, 138, 414, 239));
        auto* input = child<QLineEdit>("input_gs");
        QCOMPARE(input->text(), QString("5+5"));
        QCOMPARE(input->selectedText(), QString("5+5"));
        QVERIFY(input->hasFocus());
        // Typed keys go into the box, and Enter calculates there.
        QTest::keyClick(input, Qt::Key_End);
        // End drops the selection, so the typing appends and gives 5+5*2. The display stays at 0.
        // until Enter, and the result 15 shows that the product is taken before the sum.
        QTest::keyClicks(input, "*2");
        QCOMPARE(lcd(), std::string("0."));
        QTest::keyClick(input, Qt::Key_Return);
        QCOMPARE(child<QLineEdit>("out_gs")->text(), QString("15"));
        QCOMPARE(lcd(), std::string("15"));
        // Closed and opened again: the clipboard goes in at the caret, over the selection.
        click(child<QToolButton>("SpeedButton5"));
        // Closing only hides the panel: the same input pointer is used below and still holds
        // 5+5*2, to which the clipboard's -1 is added at the caret.
        QVERIFY(!panel->isVisible());
        QGuiApplication::clipboard()->setText("-1");
        menu("N9");
        QCOMPARE(input->text(), QString("5+5*2-1"));
        QCOMPARE(input->selectedText(), QString("5+5*2-1"));
        // After an opening that left the whole text selected, the clipboard replaces it.
        click(child<QToolButton>("SpeedButton5"));
        QGuiApplication::clipboard()->setText("7-4");
        menu("N9");
        QCOMPARE(input->text(), QString("7-4"));
    }

    void formulaPanelCalculates_data() {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<bool>("singleStep");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("error");
        // An empty error means that no message box may appear. Otherwise the column holds the
        // whole text that DialogAnswerer records.
        const QString none;
        // 2*3*4*5*6 is 720: a number next to a bracket multiplies on either side.
        QTest::newRow("implied products") << "2(3)4(5)6" << false << 1 << "720"
                                          << "720" << none;
        QTest::newRow("brackets that do not pair")
            << "(1+2" << false << 1 << ""
            << "0." << u8("错误！|输入的表达式中括号有问题！请仔细检查！");
        QTest::newRow("a name the evaluator does not know")
            << "ABC" << false << 1 << "ABC"
            << "0." << u8("错误！|输入的表达式无效或含有无效字符！请仔细检查！");
        // This message is put in the output box and not in a dialog, so the error column stays
        // empty while the display keeps 0.
        QTest::newRow("a number before a bracket, no box")
            << "(2)(3)" << false << 1 << u8("无效的表达式!") << "0." << none;
        // Without the notes the formula is 3*25+45*25. One click works out only the first product,
        // 75, and the display is left alone because the output is not yet a single number.
        QTest::newRow("notes dropped, first single step")
            << u8("3〔长度〕*25〔宽度〕+45〔梁东西方向长度〕*25〔个数〕") << true << 1 << "75+45*25"
            << "0." << none;
        // After 75+45*25 two operations remain, 45*25 = 1125 and 75+1125 = 1200, so the third
        // click reaches the number and only then does the display take it.
        QTest::newRow("single steps to the number")
            << u8("3〔长度〕*25〔宽度〕+45〔梁东西方向长度〕*25〔个数〕") << true << 3 << "1200"
            << "1200" << none;
        // Nothing is left once the spaces and Chinese characters are dropped, and that counts as
        // no formula, not as an error: no dialog, an empty output and an untouched display.
        QTest::newRow("only spaces and Chinese") << u8("  长度 ") << false << 1 << ""
                                                 << "0." << none;
    }
    void formulaPanelCalculates() {
        QFETCH(QString, formula);
        QFETCH(bool, singleStep);
        QFETCH(int, clicks);
        QFETCH(QString, out);
        QFETCH(QString, display);
        QFETCH(QString, error);
        start();
        QGuiApplication::clipboard()->clear();
        menu("N9");
        child<QLineEdit>("input_gs")->setText(formula);
        if (singleStep) click(child<QCheckBox>("setp_gs"));
        // Created before the clicks, so that a message box opened by one of them is answered and
        // does not hold up the test. It also records the texts compared below.
        DialogAnswerer ok(QMessageBox::Ok);
        for (int i = 0; i < clicks; ++i)
            click(child<QToolButton>("SpeedButton3"));
        QCOMPARE(child<QLineEdit>("out_gs")->text(), out);
        QCOMPARE(QString::fromStdString(lcd()), display);
        if (error.isEmpty()) {
            QVERIFY(ok.texts.isEmpty());
        } else {
            // Comparing the whole list also checks that exactly one box appeared.
            QCOMPARE(ok.texts, QStringList{error});
            QCOMPARE(ok.icons.value(0), QMessageBox::Critical);
        }
    }

    // Keys the panel does not cover still work with the mouse; the keyboard returns on closing.
    void calculatorBesideTheFormulaPanel() {
        start();
        menu("N9");
        auto* input = child<QLineEdit>("input_gs");
        input->setText("SIN(30)");
        click(child<QToolButton>("SpeedButton3"));
        // 0.5 is the sine of 30 degrees, the unit in force at the start. After the switch to
        // radians the same text gives -0.988031624092862.
        QCOMPARE(lcd(), std::string("0.5"));
        key("jd_hd"); // radians: the next calculation starts again from the input box
        click(child<QToolButton>("SpeedButton3"));
        QCOMPARE(child<QLineEdit>("out_gs")->text(), QString("-0.988031624092862"));
        QTest::keyClick(input, Qt::Key_7);
        QCOMPARE(input->text(), QString("SIN(30)7"));
        // The output box shows the full result, but the display holds its first 14 characters,
        // sign and point included: -0.98803162409. It is also unchanged by the 7, which went into
        // the input box.
        QCOMPARE(lcd(), std::string("-0.988031624092862").substr(0, 14));
        click(child<QToolButton>("SpeedButton5"));
        // The last result is still on the display, so Escape is pressed first and the 7 must then
        // stand alone.
        QTest::keyClick(keyTarget(), Qt::Key_Escape);
        QTest::keyClick(keyTarget(), Qt::Key_7);
        QCOMPARE(lcd(), std::string("7"));
    }

    // With both panels open, closing one leaves the keys to the other's boxes.
    void keyboardReturnsWhenBothPanelsAreClosed() {
        start();
        menu("N9");
        menu("N19");
        click(child<QPushButton>("BitBtn2"));
        auto* input = child<QLineEdit>("input_gs");
        input->setFocus();
        QTest::keyClick(input, Qt::Key_4);
        // The tax panel is closed but the formula panel is not, so the 4 belongs to the input box
        // and the display must not move.
        QCOMPARE(lcd(), std::string("0."));
        click(child<QToolButton>("SpeedButton5"));
        QTest::keyClick(keyTarget(), Qt::Key_4);
        QCOMPARE(lcd(), std::string("4"));
    }

    void taxPanelComputesAndKeepsItsInputs() {
        start();
        menu("N19");
        auto* panel = child<TaxPanelView>("grsds_panel");
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(panel->geometry(), QRect(8, 150, 417, 177));
        auto* salary = child<QLineEdit>("LabeledEdit1");
        QVERIFY(salary->hasFocus());
        QCOMPARE(salary->geometry(), QRect(16, 40, 121, 20));
        QCOMPARE(child<QLineEdit>("LabeledEdit2")->text(), QString("1600"));
        QTest::keyClicks(salary, "7777.77");
        QCOMPARE(lcd(), std::string("0."));
        click(child<QPushButton>("BitBtn1"));
        // With the base of 1600 the taxed part is 7777.77 - 1600 = 6177.77. The tax is 6177.77 *
        // 20% - 375 = 860.554, which leaves 6917.216.
        QCOMPARE(child<QLineEdit>("LabeledEdit3")->text(), QString("6917.216"));
        QCOMPARE(child<QLineEdit>("LabeledEdit4")->text(), QString("860.554"));
        QVERIFY(!child<QPushButton>("BitBtn1")->icon().isNull());
        QVERIFY(!child<QPushButton>("BitBtn2")->icon().isNull());

        auto* base = child<QLineEdit>("LabeledEdit2");
        // Selected first so that the typing replaces the 1600 already there. LabeledEdit5 needs no
        // such step, as it starts empty.
        base->selectAll();
        QTest::keyClicks(base, "5000");
        QTest::keyClicks(child<QLineEdit>("LabeledEdit5"), "300");
        // Checked with the panel still open and before any calculation: typing alone is enough to
        // store both values.
        QVERIFY(settingsText().contains("Device_gs1600=5000"));
        QVERIFY(settingsText().contains("Device_gs_0=300"));
        click(child<QPushButton>("BitBtn1"));
        // Both stored amounts are taken off: 7777.77 - 5000 - 300 = 2477.77, and 2477.77 * 15% -
        // 125 = 246.6655.
        QCOMPARE(child<QLineEdit>("LabeledEdit4")->text(), QString("246.6655"));
        click(child<QPushButton>("BitBtn2"));
        QVERIFY(!panel->isVisible());
        QTest::keyClick(keyTarget(), Qt::Key_9);
        QCOMPARE(lcd(), std::string("9"));

        // A second window on the same folder stands for a restart. It destroys the first one, so
        // panel, salary and base no longer point to anything and the boxes are looked up again.
        // The base and the deduction come back, while the salary is not kept.
        start(true);
        menu("N19");
        QCOMPARE(child<QLineEdit>("LabeledEdit2")->text(), QString("5000"));
        QCOMPARE(child<QLineEdit>("LabeledEdit5")->text(), QString("300"));
        QVERIFY(child<QLineEdit>("LabeledEdit1")->text().isEmpty());
    }

    // A stray byte (a GBK comment) beside UTF-8 values: each line reads in its own encoding.
    // An amount beyond the range of a double counts as 0, as text that is no number does.
    void taxPanelReadsUtf8BesideAStrayByteAndOverflowsCountAs0() {
        // The folder and its file are prepared by hand before the window exists, and start(true)
        // then keeps them. A plain start would replace the folder with an empty one.
        m_config = std::make_unique<QTemporaryDir>();
        QDir().mkpath(m_config->path() + "/Tessaro");
        QFile file(m_config->path() + "/Tessaro/Lumeric.ini");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Setup]\n; \xB1\xB8\xD7\xA2 \xB0\nDevice_gs_0=" +
                   QString::fromUtf8("社保500").toUtf8() + "\nDevice_gs1600=2000\n");
        file.close();
        start(true);
        menu("N19");
        QCOMPARE(child<QLineEdit>("LabeledEdit5")->text(), QString::fromUtf8("社保500"));
        QCOMPARE(child<QLineEdit>("LabeledEdit2")->text(), QString("2000"));
        // The largest double is about 1.8e308, so both texts overflow. Counted as 0, the salary
        // gives 0 for both the net amount and the tax, not infinity.
        for (const char* salary : {"1e309", "5e4000"}) {
            child<QLineEdit>("LabeledEdit1")->setText(salary);
            click(child<QPushButton>("BitBtn1"));
            QCOMPARE(child<QLineEdit>("LabeledEdit3")->text(), QString("0"));
            QCOMPARE(child<QLineEdit>("LabeledEdit4")->text(), QString("0"));
        }
        // Saves a picture of the panel only when the variable names a folder. The outcome of the
        // test does not depend on it.
        if (qEnvironmentVariableIsSet("TESSARO_SCREENSHOT_DIR"))
            child<QWidget>("grsds_panel")
                ->grab()
                .save(qEnvironmentVariable("TESSARO_SCREENSHOT_DIR") + "/tax-mixed-encoding.png");
    }

    void constantsTable() {
        start();
        key("pi", Qt::RightButton);
        auto* table = child<ConstantsGrid>("gird_cs");
        QVERIFY(table && table->isVisible());
        QCOMPARE(table->geometry(), QRect(4, 114, 415, 227));
        QCOMPARE(table->model()->rowCount(), 118);
        QCOMPARE(table->model()->headerData(1, Qt::Horizontal).toString(), u8("      数 值"));
        for (int c : {0, 1, 2})
            QCOMPARE(table->columnWidth(c), (std::array{180, 118, 94}[c]));
        QCOMPARE(table->rowHeight(0), 14);
        QCOMPARE(table->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(table->verticalScrollBar()->isVisible());

        clickCell(table, 3, 1); // row 4, the speed of light
        QCOMPARE(lcd(), std::string("299792458"));
        clickCell(table, 4, 0); // a name does nothing
        clickCell(table, 4, 2); // nor does a unit
        QCOMPARE(lcd(), std::string("299792458"));

        // Row 44 lies below the rows shown at first, so the table is scrolled before clickCell can
        // hit it. The value 40 is also what the reopened table must return to.
        table->verticalScrollBar()->setValue(40);
        clickCell(table, 44, 1);
        QCOMPARE(lcd(), std::string("10.5")); // row 45, silver
        // Sent by hand, because the simulated clicks do not move a real pointer out of the table.
        // Leaving hides the table but keeps its scroll position and current cell, as the checks
        // after the next right click show.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(table, &leave);
        QVERIFY(!table->isVisible());
        key("pi", Qt::RightButton);
        QVERIFY(table->isVisible());
        QCOMPARE(table->verticalScrollBar()->value(), 40);
        QCOMPARE(table->currentIndex(), table->model()->index(44, 1));
        key("pi");
        QVERIFY(!table->isVisible());
        // A left click on the key closes the table and enters pi. The display cuts at 14
        // characters and does not round: the digits go on with 79, so rounding would have ended in
        // 590.
        QCOMPARE(lcd(), std::string("3.141592653589"));
    }

    void unitWindow() {
        start();
        key("k2");
        key("kdwhs");
        // The unit window is made on first use, so this pointer is null until the key has been
        // clicked once.
        auto* w = static_cast<UnitWindow*>(m_window->unitWindow());
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->pos(), m_window->pos() + QPoint(422, 20));
        QCOMPARE(w->size(), QSize(400, 398));
        QCOMPARE(w->windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
        QTableView* grid = w->grid();
        // The grid is 1650 wide, 11 columns of 150, and so reaches far beyond the 400 wide window.
        QCOMPARE(grid->geometry(), QRect(13, 23, 1650, 357));
        QCOMPARE(grid->model()->columnCount(), 11);
        QCOMPARE(grid->model()->headerData(9, Qt::Horizontal).toString(),
                 u8("   电脑存储容量(KB)"));
        QCOMPARE(cellText(grid, 0, 0), u8("2 米"));
        QCOMPARE(cellText(grid, 4, 9), u8("2 千字节(KB)"));
        QCOMPARE(cellText(grid, 0, 10), u8(" 2°0′0″"));

        // A click on 公里 makes it the main unit of length: the display is in kilometres.
        clickCell(grid, 5, 0);
        // The number on the display stays 2 and only its meaning changes, from 2 metres to 2
        // kilometres, hence 2000 in the row of metres.
        QCOMPARE(cellText(grid, 0, 0), u8("2000 米"));
        QCOMPARE(cellText(grid, 5, 0), u8("2 公里"));
        // The table follows the display.
        key("k5");
        // The 5 is appended to the 2 on the display, and 25 kilometres are 25000 metres.
        QCOMPARE(cellText(grid, 0, 0), u8("25000 米"));

        // The main unit is circled in orange, only in decimal.
        auto circled = [grid](int row, int column) {
            const QImage shot = grid->viewport()->grab().toImage();
            const QRect cell = grid->visualRect(grid->model()->index(row, column));
            for (int x = cell.left(); x < cell.left() + 6; ++x) {
                const QColor c = shot.pixelColor(x, cell.center().y());
                if (c.red() > 200 && c.green() > 60 && c.green() < 170 && c.blue() < 110)
                    return true;
            }
            return false;
        };
        QVERIFY(circled(5, 0));
        QVERIFY(!circled(0, 0));
        m_window->pressKey(KeyId::Image5, MouseButton::Left, QPoint(5, 40)); // hexadecimal
        QVERIFY(!circled(5, 0));
        // Only the circle depends on the number base here: the cell's text stays as it was in
        // decimal.
        QCOMPARE(cellText(grid, 5, 0), u8("25 公里"));

        // Widened columns go back to 150 on the press; the release closes the window.
        QHeaderView* header = grid->horizontalHeader();
        header->resizeSection(0, 320);
        // Press and release are sent apart, because each has its own effect and a single click
        // would hide the state between them.
        QTest::mousePress(child<QWidget>("kdwhs"), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(header->sectionSize(0), 150);
        QVERIFY(w->isVisible());
        QTest::mouseRelease(child<QWidget>("kdwhs"), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!w->isVisible());

        // It follows drags, shown or not, and opens at the calculator's left + 422, top kept.
        const QPoint before = w->pos();
        auto* lcdWidget = child<QWidget>("screen_font");
        QTest::mousePress(lcdWidget, Qt::LeftButton, {}, QPoint(100, 30));
        QTest::mouseMove(lcdWidget, QPoint(140, 10));
        QTest::mouseRelease(lcdWidget, Qt::LeftButton, {}, QPoint(140, 10));
        // The drag runs from (100, 30) to (140, 10), which is 40 to the right and 20 up. The
        // hidden unit window must have moved by the same amount.
        QCOMPARE(w->pos(), before + QPoint(40, -20));
        // Pushed 300 to the left so that it no longer sits beside the calculator. Opening it must
        // then correct x alone, with y still at the value the drag left.
        w->move(w->pos() + QPoint(-300, 0));
        key("kdwhs");
        QCOMPARE(w->pos(), QPoint(m_window->x() + 422, before.y() - 20));
    }

    // Screen readers call each box by its visible label and each button by its caption.
    void boxesAndButtonsAreNamedForScreenReaders() {
        start();
        menu("N9");
        menu("N19");
        // The table of constants and the unit window do not exist until opened, and both are
        // needed for the checks on the grids at the end.
        key("pi", Qt::RightButton);
        key("kdwhs");
        const QList<QWidget*> tools{child<QWidget>("bds_js"), child<QWidget>("grsds_panel"),
                                    m_window->unitWindow()};
        int boxes = 0;
        for (QWidget* tool : tools) {
            for (auto* edit : tool->findChildren<QLineEdit*>()) {
                // A box and its label are paired by name: the label is called like the box with
                // Label added.
                auto* label = tool->findChild<QLabel*>(edit->objectName() + "Label");
                QVERIFY2(label, qPrintable(edit->objectName()));
                QCOMPARE(QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Name),
                         label->text());
                ++boxes;
            }
            for (auto* button : tool->findChildren<QAbstractButton*>())
                QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name),
                         button->text());
        }
        // Two boxes in the formula panel and five in the tax panel. Without the count, the loop
        // would also pass if it found no boxes at all.
        QCOMPARE(boxes, 7);
        for (QWidget* grid : {static_cast<QWidget*>(child<QWidget>("gird_cs")),
                              static_cast<QWidget*>(static_cast<UnitWindow*>(tools[2])->grid())})
            QVERIFY(
                !QAccessible::queryAccessibleInterface(grid)->text(QAccessible::Name).isEmpty());
    }

    // No text is cut: every label and button wide enough for its text in the face used, and
    // every control inside its panel.
    void panelsAreReadable() {
        start();
        menu("N9");
        menu("N19");
        key("kdwhs");
        for (QWidget* tool :
             {child<QWidget>("bds_js"), child<QWidget>("grsds_panel"), m_window->unitWindow()}) {
            for (QWidget* w : tool->findChildren<QWidget*>()) {
                // Hidden controls are skipped, as only what the user can see has to be readable.
                if (!w->isVisible()) continue;
                const QByteArray name = w->objectName().toUtf8();
                // Translated into the tool's coordinates, because a control may sit inside another
                // widget and its own position is relative to that parent.
                const QRect place(w->mapTo(tool, QPoint(0, 0)), w->size());
                if (auto* l = qobject_cast<QLabel*>(w)) {
                    QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), name);
                    // The line height may exceed the label by up to 2 pixels, whereas the width
                    // above has no such tolerance.
                    QVERIFY2(l->fontMetrics().height() <= l->height() + 2, name);
                }
                if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                    QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) < b->width(), name);
                    QVERIFY2(tool->rect().contains(place), name);
                }
                // Only buttons and edit boxes are held to the panel's rectangle. The grid of the
                // unit window is wider than its window by design and would fail this check.
                if (qobject_cast<QLineEdit*>(w)) QVERIFY2(tool->rect().contains(place), name);
            }
        }
    }
};

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin when constructed. A value
    // already in the environment is kept, so the tests can also be run on a visible screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PanelsTest test;
    // qExec returns the number of failed tests, so the exit code is 0 only when all pass.
    return QTest::qExec(&test, argc, argv);
}

#include "PanelsTest.moc"
