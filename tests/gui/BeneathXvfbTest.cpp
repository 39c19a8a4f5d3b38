// Working with the window beneath, end to end under Xvfb and openbox (xvfb_run.sh): the real
// window clicked through the X server, mousepad beneath it as the editor, xterm as the terminal.
// What the editor holds is read back from the file it saves.
#include "desktop/Controls.h"
#include "desktop/MainWindow.h"
#include "desktop/WindowBeneathLink.h"
#include "platform/X11WindowBeneath.h"
#include "platform/X11WindowState.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

using namespace tessaro;

namespace {

// For a broken program; a slow one, under the sanitizers on a busy machine, must still make it.
constexpr int kDeadlineMs = 30000;

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(kDeadlineMs);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
void xdotool(const QStringList& args) { run("xdotool", args); }

// A window of another program, by its title; 0 when none shows before the deadline.
platform::WindowId windowNamed(const QString& pattern) {
    return run("xdotool", {"search", "--sync", "--onlyvisible", "--name", pattern})
        .section('\n', 0, 0)
        .toUInt();
}

// Counts the mouse button releases the application receives: a click sent through the X server
// has been handled once its release has come.
class Releases : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease && e->spontaneous()) ++count;
        return false;
    }
};

} // namespace

class BeneathTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    Releases m_releases;
    std::unique_ptr<MainWindow> m_window;
    QProcess m_editor;
    platform::WindowId m_editorId = 0;

    QString notesPath() const { return m_dir.path() + "/notes.txt"; }
    QString file(const QString& path) const {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    std::string lcd() const { return m_window->calculator().screen().lcd; }
    QString tape() const { return m_window->findChild<QLabel*>("show_gs")->text(); }
    void* xcb() const {
        return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    }

    // Clicks through the X server, as the user does, and returns once the click is handled.
    // After a failed wait the helpers do nothing: the test function ends at its next check
    // instead of waiting out every deadline after it.
    void click(const char* name) {
        if (QTest::currentTestFailed()) return;
        QWidget* w = m_window->findChild<QWidget*>(name);
        QVERIFY2(w, name);
        const QPoint p = w->mapToGlobal(w->rect().center());
        const int before = m_releases.count;
        xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_releases.count > before,
            qPrintable(QString("%1 clicked, the pointer on: %2")
                           .arg(name, run("xdotool", {"getmouselocation", "--shell"}))),
            kDeadlineMs);
    }
    void keys(std::initializer_list<const char*> names) {
        for (const char* n : names)
            click(n);
    }
    void settle() {
        if (QTest::currentTestFailed()) return;
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->windowBeneath().busy(), kDeadlineMs);
    }

    void activate(platform::WindowId w) {
        xdotool({"windowactivate", "--sync", QString::number(w)});
    }
    // The editor saves what it holds; it pastes in its own time, so this is asked again.
    QString saved() {
        xdotool({"key", "ctrl+s"});
        QTest::qWait(100);
        return file(notesPath());
    }
    void expectEditorText(const QString& expected) {
        settle();
        if (QTest::currentTestFailed()) return;
        // The calculator has asked to come back: its activation must not land after the editor's.
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isActiveWindow(), kDeadlineMs);
        activate(m_editorId);
        QTRY_COMPARE_WITH_TIMEOUT(saved(), expected, kDeadlineMs);
    }
    // The editor's text replaced through its paste, then highlighted when asked.
    void setEditorText(const QString& text, bool highlighted) {
        if (QTest::currentTestFailed()) return;
        activate(m_editorId);
        xdotool({"key", "ctrl+a", "Delete"});
        if (!text.isEmpty()) {
            QGuiApplication::clipboard()->setText(text);
            xdotool({"key", "ctrl+v"});
        }
        QTRY_COMPARE_WITH_TIMEOUT(saved(), text, kDeadlineMs);
        if (highlighted) xdotool({"key", "ctrl+a"});
        m_window->raise();
    }
    void screenshot(const QString& name) {
        const QByteArray dir = qgetenv("TESSARO_SHOT_DIR");
        if (dir.isEmpty()) return;
        // Painted now, and the picture on the server before another client reads it.
        m_window->repaint();
        auto* c = static_cast<xcb_connection_t*>(xcb());
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        run("import", {"-window", "root", QString::fromUtf8(dir) + "/" + name});
    }

private slots:
    void initTestCase() {
        qApp->installEventFilter(&m_releases);
        QVERIFY(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + "/config"));
        QDir().mkpath(m_dir.path() + "/config/Tessaro");
        QFile ini(m_dir.path() + "/config/Tessaro/Lumeric.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Setup]\nDevice_AutoCopyTo=1\nDevice_sound=0\n");
        ini.close();
        QFile(notesPath()).open(QIODevice::WriteOnly);

        m_editor.start("mousepad", {notesPath()});
        m_editorId = windowNamed("notes.txt");
        QVERIFY(m_editorId);
        activate(m_editorId);

        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTRY_VERIFY_WITH_TIMEOUT(m_window->findChild<QWidget*>("input_hand"), kDeadlineMs);
        QTRY_VERIFY_WITH_TIMEOUT(!tape().isEmpty(), kDeadlineMs);
    }
    void cleanupTestCase() {
        m_window.reset();
        m_editor.kill();
        m_editor.waitForFinished();
    }
    void init() {
        keys({"c"});
        setEditorText("", false);
    }

    // The calculator comes back in front; a key pressed meanwhile counts once, after it.
    void theResultIsTyped() {
        keys({"k1", "k2", "kadd", "k3", "kdy", "k7"});
        settle();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isActiveWindow(), kDeadlineMs);
        QCOMPARE(lcd(), std::string("7"));
        expectEditorText("15");
        screenshot("typed-15.png");
    }

    void chineseFormsAreTypedWhole_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("typed");
        QTest::newRow("amount") << "N4"
                                << "人民币壹拾伍圆整";
        QTest::newRow("numerals") << "N15"
                                  << "壹拾伍";
    }
    void chineseFormsAreTypedWhole() {
        QFETCH(QString, form);
        QFETCH(QString, typed);
        m_window->popupMenu()->findChild<QAction*>(form)->trigger();
        keys({"k1", "k2", "kadd", "k3", "kdy"});
        expectEditorText(typed);
        screenshot("typed-" + form + ".png");
        m_window->popupMenu()->findChild<QAction*>("N8")->trigger();
    }

    void wholeTextWithFormulaSpaceAndEnter() {
        LiveSettings& s = m_window->liveSettings();
        s.set(&Settings::Device_output_type, "2");
        for (auto option : {&Settings::Device_input_bds, &Settings::Device_input_space,
                            &Settings::Device_input_enter})
            s.set(option, true);
        keys({"k7", "ksum", "k6", "kdy"});
        settle();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("7*6=42"));
        expectEditorText("7*6=42 \n");
        screenshot("pasted-formula.png");
        s.set(&Settings::Device_output_type, "1");
        for (auto option : {&Settings::Device_input_bds, &Settings::Device_input_space,
                            &Settings::Device_input_enter})
            s.set(option, false);
    }

    void grabsTheHighlightedText_data() {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("formula"); // the tape line starts with it
        QTest::newRow("numbers apart") << "12 30 8"
                                       << "50"
                                       << "12+30+8";
        QTest::newRow("a formula between = and ;") << "=(2+3)*4;"
                                                   << "20"
                                                   << "(2+3)*4";
        QString column;
        for (int i = 1; i <= 10000; ++i)
            column += QString::number(i) + ".25\n";
        QTest::newRow("a column of 10,000 numbers") << column << "50007500"
                                                    << "1.25+2.25+3.25+";
    }
    void grabsTheHighlightedText() {
        QFETCH(QString, selection);
        QFETCH(QString, shown);
        QFETCH(QString, formula);
        setEditorText(selection, true);
        QGuiApplication::clipboard()->setText("untouched");
        click("input_hand");
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(lcd()), shown, kDeadlineMs);
        QVERIFY2(tape().startsWith(QString::fromUtf8("输入:") + formula),
                 qPrintable(tape().left(40)));
        screenshot(QString("grab-%1.png").arg(QTest::currentDataTag()).replace(' ', '-'));
        // Taken without Ctrl+C: the clipboard is as it was, the editor's text unchanged.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("untouched"));
        expectEditorText(selection);
    }

    // Nothing highlighted: Ctrl+C copies nothing, and the old clipboard is not taken for it.
    void aCopyThatBringsNothingIsAnError() {
        setEditorText("12 30 8", false);
        QGuiApplication::clipboard()->setText("999");
        keys({"k4"});
        click("input_hand");
        QTRY_COMPARE_WITH_TIMEOUT(tape(), QString::fromUtf8("错误! 抓取的数据或公式无效!!!"),
                                  kDeadlineMs);
        QCOMPARE(lcd(), std::string("4"));
    }

    // The kept-above window between the calculator and the editor is passed over, and typed
    // into when the option says so.
    void windowsKeptAbovePassedOverWhenAsked() {
        const QString pinnedFile = m_dir.path() + "/pinned.txt";
        QProcess pinned;
        pinned.start("xterm", {"-T", "pinned", "-geometry", "40x5+600+20", "-e", "sh", "-c",
                               "cat > " + pinnedFile});
        const platform::WindowId pinnedId = windowNamed("^pinned$");
        QVERIFY(pinnedId);
        x11::X11WindowStates(xcb()).setAbove(pinnedId, true);
        activate(pinnedId);
        m_window->raise();
        auto beneath = x11::X11WindowBeneath::open();
        QTRY_COMPARE_WITH_TIMEOUT(beneath->find(false), std::optional(pinnedId), kDeadlineMs);
        QCOMPARE(beneath->find(true), std::optional(m_editorId));

        m_window->liveSettings().set(&Settings::Device_input_enter, true);
        keys({"k1", "k2", "kadd", "k3", "kdy"});
        expectEditorText("15\n");
        m_window->raise();
        m_window->liveSettings().set(&Settings::Device_find_windows, false);
        keys({"kadd", "k1", "kdy"});
        settle();
        QTRY_COMPARE_WITH_TIMEOUT(file(pinnedFile), QString("16\n"), kDeadlineMs);
        expectEditorText("15\n");
        m_window->liveSettings().set(&Settings::Device_find_windows, true);
        m_window->liveSettings().set(&Settings::Device_input_enter, false);
        pinned.kill();
        pinned.waitForFinished();
    }

    // Ctrl+C in a terminal would end the program running there: the grab sends none. The
    // program, `cat`, still writes a line typed after the grab: it was not interrupted.
    void aGrabOverATerminalLeavesItsProgramRunning() {
        const QString typed = m_dir.path() + "/terminal.txt";
        QProcess term;
        term.start("xterm", {"-T", "reading", "-e", "sh", "-c", "cat > " + typed});
        const platform::WindowId termId = windowNamed("^reading$");
        QVERIFY(termId);
        activate(termId);
        m_window->raise();
        click("input_hand");
        QTRY_COMPARE_WITH_TIMEOUT(tape(), QString::fromUtf8("错误! 抓取的数据或公式无效!!!"),
                                  kDeadlineMs);
        activate(termId);
        xdotool({"type", "--window", QString::number(termId), "alive\n"});
        QTRY_COMPARE_WITH_TIMEOUT(file(typed), QString("alive\n"), kDeadlineMs);
        QCOMPARE(term.state(), QProcess::Running);
        term.kill();
        term.waitForFinished();
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BeneathTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "BeneathXvfbTest.moc"
