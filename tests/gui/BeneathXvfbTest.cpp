// Working with the window beneath, end to end under Xvfb and openbox (xvfb_run.sh): the real
// window clicked through the X server, mousepad beneath it as the editor, and real editors and
// terminals as the programs × cases tables say. What an editor holds is read back from the file
// it saves, what a terminal gets from the file its `cat` writes.
#include "desktop/integration/WindowBeneathLink.h"
#include "desktop/window/Controls.h"
#include "desktop/window/MainWindow.h"
#include "platform/X11WindowBeneath.h"
#include "platform/X11WindowState.h"
#include "tests/gui/XTools.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace tessaro;

namespace {

using namespace tessaro::xtest;

// A window of another program, by its title; 0 when none shows before the deadline.
platform::WindowId windowNamed(const QString& pattern) {
    return run("xdotool", {"search", "--sync", "--onlyvisible", "--name", pattern})
        .section('\n', 0, 0)
        .toUInt();
}
platform::WindowId windowOfClass(const QString& pattern) {
    return run("xdotool", {"search", "--sync", "--onlyvisible", "--classname", pattern})
        .section('\n', 0, 0)
        .toUInt();
}

// A terminal running `command` (one shell line) under the title `title`, started the way each
// one takes them. zutty sets neither WM_CLASS nor _NET_WM_PID.
struct Terminal {
    const char* program;
    QStringList (*args)(const QString& title, const QString& command);
    int firstLineY; // in the window: termit shows its tabs above the text
};
const Terminal kTerminals[] = {
    {"xterm",
     [](const QString& t, const QString& c) { return QStringList{"-T", t, "-e", "sh", "-c", c}; },
     8},
    {"termit",
     [](const QString& t, const QString& c) {
         return QStringList{"-T", t, "-e", "sh -c '" + c + "'"};
     },
     50},
    {"zutty",
     [](const QString& t, const QString& c) {
         return QStringList{"-font", "DejaVuSansMono", "-title", t, "-e", "sh", "-c", c};
     },
     8},
    {"alacritty",
     [](const QString& t, const QString& c) { return QStringList{"-t", t, "-e", "sh", "-c", c}; },
     8},
};
const Terminal* terminalNamed(const QString& name) {
    for (const Terminal& t : kTerminals)
        if (name == t.program) return &t;
    return nullptr;
}

// Whether a process of that name runs, by its command line.
bool running(const QString& pattern) {
    QProcess p;
    p.start("pgrep", {"-f", pattern});
    p.waitForFinished(kDeadlineMs);
    return p.exitCode() == 0;
}

// A window of this process on an X connection of its own, titled "owner": on Ctrl+C it calls
// `onCopy`, and it can take the clipboard and then never answer for it.
class OwnerWindow {
public:
    std::function<void()> onCopy;

    OwnerWindow() : m_c(xcb_connect(nullptr, nullptr)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_window = xcb_generate_id(m_c);
        const uint32_t mask = XCB_EVENT_MASK_KEY_PRESS;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, 500, 300, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK,
                          &mask);
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                            8, 5, "owner");
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_CLASS,
                            XCB_ATOM_STRING, 8, 12, "owner\0Owner\0");
        xcb_map_window(m_c, m_window);
        xcb_flush(m_c);
        m_notifier =
            std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_c), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { read(); });
    }
    ~OwnerWindow() {
        m_notifier.reset();
        xcb_disconnect(m_c);
    }
    platform::WindowId id() const { return m_window; }
    // Owns the clipboard and lets every request for it wait.
    void takeClipboardSilently() {
        auto cookie = xcb_intern_atom(m_c, 0, 9, "CLIPBOARD");
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(m_c, cookie, nullptr);
        xcb_set_selection_owner(m_c, m_window, r->atom, XCB_CURRENT_TIME);
        free(r);
        xcb_flush(m_c);
    }

private:
    void read() {
        while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
            const bool press = (e->response_type & 0x7f) == XCB_KEY_PRESS;
            const auto* key = reinterpret_cast<xcb_key_press_event_t*>(e);
            // C on the us layout, with Ctrl held.
            if (press && key->detail == 54 && (key->state & XCB_MOD_MASK_CONTROL) && onCopy)
                onCopy();
            free(e);
        }
    }
    xcb_connection_t* m_c;
    xcb_window_t m_window = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

// Counts the window's paints, and the longest time the event loop went without a turn.
class Responsiveness : public QObject {
public:
    explicit Responsiveness(QWidget* w, std::function<bool()> busy) : m_busy(std::move(busy)) {
        w->installEventFilter(this);
        m_tick.setInterval(5);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const auto now = std::chrono::steady_clock::now();
            if (m_last.time_since_epoch().count())
                longestGapMs = std::max<long long>(
                    longestGapMs,
                    std::chrono::duration_cast<std::chrono::milliseconds>(now - m_last).count());
            m_last = now;
        });
        m_tick.start();
    }
    int paintsWhileBusy = 0;
    long long longestGapMs = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && m_busy()) ++paintsWhileBusy;
        return false;
    }

private:
    std::function<bool()> m_busy;
    QTimer m_tick;
    std::chrono::steady_clock::time_point m_last;
};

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
    QProcess m_wm;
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
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->host().busy(), kDeadlineMs);
    }

    // twm knows no _NET_ACTIVE_WINDOW: the window is raised and given the focus directly.
    bool underTwm() const { return qgetenv("TESSARO_TEST_WM") == "twm"; }
    void activate(platform::WindowId w) {
        if (underTwm()) {
            xdotool({"windowraise", QString::number(w)});
            xdotool({"windowfocus", "--sync", QString::number(w)});
            return;
        }
        xdotool({"windowactivate", "--sync", QString::number(w)});
    }
    // The window's frame, its parent under a window manager that reparents.
    platform::WindowId parentOf(platform::WindowId w) {
        auto* c = static_cast<xcb_connection_t*>(
            qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection());
        xcb_query_tree_reply_t* r = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        const platform::WindowId parent = r ? r->parent : 0;
        free(r);
        return parent;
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

        // twm, which reparents without EWMH stacking, when the session has no window manager;
        // told to place new windows itself rather than wait for a click.
        if (underTwm()) {
            QFile rc(m_dir.path() + "/twmrc");
            QVERIFY(rc.open(QIODevice::WriteOnly));
            // The server's own "fixed": twm's default fonts may not be installed.
            rc.write("RandomPlacement\nUsePPosition \"on\"\n");
            for (const char* font :
                 {"TitleFont", "ResizeFont", "MenuFont", "IconFont", "IconManagerFont"})
                rc.write(QByteArray(font) + " \"fixed\"\n");
            rc.close();
            m_wm.start("twm", {"-f", rc.fileName()});
        }
        m_editor.start("mousepad", {notesPath()});
        m_editorId = windowNamed("notes.txt");
        QVERIFY(m_editorId);
        if (underTwm()) {
            auto* c = static_cast<xcb_connection_t*>(
                qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection());
            const platform::WindowId root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
            QTRY_VERIFY_WITH_TIMEOUT(parentOf(m_editorId) != root, kDeadlineMs);
        }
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
        m_wm.kill();
        m_wm.waitForFinished();
    }
    void init() {
        // As the settings file says, also after a case that failed half-way.
        LiveSettings& s = m_window->liveSettings();
        s.set(&Settings::Device_output_type, "1");
        s.set(&Settings::Device_input_enter, false);
        s.set(&Settings::Device_input_space, false);
        s.set(&Settings::Device_input_bds, false);
        m_window->popupMenu()->findChild<QAction*>("N8")->trigger();
        run("setxkbmap", {"-layout", "us", "-option", ""});
        m_window->raise();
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
        // Taken with Ctrl+C: the clipboard holds the selection, the editor's text unchanged.
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text().replace("\r\n", "\n"),
                                  selection, kDeadlineMs);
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

    // Each terminal: started on `command`, beneath the calculator.
    platform::WindowId startTerminal(QProcess& process, const QString& name,
                                     const QString& command) {
        const Terminal* t = terminalNamed(name);
        if (!t) return 0;
        const QString title = "term-" + name;
        process.start(t->program, t->args(title, command));
        const platform::WindowId id = windowNamed("^" + title + "$");
        if (id) {
            activate(id);
            m_window->raise();
        }
        return id;
    }
    static void endProcess(QProcess& p) {
        p.kill();
        p.waitForFinished();
    }

    // Ctrl+C would end the job in the terminal; the terminal is known by its process, not by a
    // list of names (termit and zutty are on none).
    void aGrabOverEveryTerminalLeavesItsJobRunning_data() {
        QTest::addColumn<QString>("terminal");
        for (const Terminal& t : kTerminals)
            QTest::newRow(t.program) << QString(t.program);
    }
    void aGrabOverEveryTerminalLeavesItsJobRunning() {
        QFETCH(QString, terminal);
        QProcess term;
        // A job of its own to look for.
        const QString job =
            "sleep " + QString::number(1000 + (terminalNamed(terminal) - kTerminals));
        QVERIFY(startTerminal(term, terminal, job));
        QTRY_VERIFY_WITH_TIMEOUT(running(job), kDeadlineMs);
        auto beneath = x11::X11WindowBeneath::open();
        QTRY_VERIFY_WITH_TIMEOUT(beneath->find(false) && beneath->isTerminal(*beneath->find(false)),
                                 kDeadlineMs);
        keys({"k4"});
        click("input_hand");
        QTRY_COMPARE_WITH_TIMEOUT(tape(), QString::fromUtf8("错误! 抓取的数据或公式无效!!!"),
                                  kDeadlineMs);
        settle();
        QVERIFY(running(job));
        QCOMPARE(term.state(), QProcess::Running);
        QCOMPARE(lcd(), std::string("4"));
        endProcess(term);
    }

    // Text highlighted in a terminal is what a grab takes there; alacritty owns the highlight
    // from a second connection of its own.
    void aGrabTakesATerminalsHighlight_data() {
        QTest::addColumn<QString>("terminal");
        for (const Terminal& t : kTerminals)
            QTest::newRow(t.program) << QString(t.program);
    }
    void aGrabTakesATerminalsHighlight() {
        QFETCH(QString, terminal);
        QProcess term;
        const platform::WindowId id =
            startTerminal(term, terminal, "printf \"12 30 8\\n\"; sleep 1000");
        QVERIFY(id);
        // A triple click highlights the first line, once it is drawn.
        activate(id);
        QTRY_COMPARE_WITH_TIMEOUT(run("xdotool", {"getactivewindow"}).toUInt(), id, kDeadlineMs);
        QTest::qWait(500);
        xdotool({"mousemove", "--window", QString::number(id), "30",
                 QString::number(terminalNamed(terminal)->firstLineY), "click", "--repeat", "3",
                 "--delay", "80", "1"});
        QTRY_COMPARE_WITH_TIMEOUT(run("xclip", {"-o", "-selection", "primary"}), QString("12 30 8"),
                                  kDeadlineMs);
        m_window->raise();
        keys({"c"});
        click("input_hand");
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(lcd()), QString("50"), kDeadlineMs);
        endProcess(term);
    }

    // Whole-text mode pastes with the terminal's own paste; the user's clipboard stays.
    void wholeTextIntoTerminals_data() {
        QTest::addColumn<QString>("terminal");
        QTest::newRow("xterm") << "xterm";
        QTest::newRow("termit") << "termit";
    }
    void wholeTextIntoTerminals() {
        QFETCH(QString, terminal);
        const QString out = m_dir.path() + "/pasted-" + terminal + ".txt";
        QProcess term;
        QVERIFY(startTerminal(term, terminal, "cat > " + out));
        LiveSettings& s = m_window->liveSettings();
        s.set(&Settings::Device_output_type, "2");
        s.set(&Settings::Device_input_enter, true);
        QGuiApplication::clipboard()->setText("the user's");
        keys({"k7", "ksum", "k6", "kdy"});
        settle();
        QTRY_COMPARE_WITH_TIMEOUT(file(out), QString("42\n"), kDeadlineMs);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("the user's"));
        s.set(&Settings::Device_output_type, "1");
        s.set(&Settings::Device_input_enter, false);
        endProcess(term);
    }

    // The layout switched between two outputs: the keys of the new one are typed.
    void typedInTheLayoutOfTheMoment_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("typed");
        QTest::newRow("fr") << "fr"
                            << "N8"
                            << "-1.5";
        QTest::newRow("de") << "de"
                            << "N8"
                            << "-1.5";
        QTest::newRow("ru") << "ru"
                            << "N8"
                            << "-1.5";
        QTest::newRow("us and ru, in ru") << "us,ru -option grp:alt_shift_toggle"
                                          << "N8"
                                          << "-1.5";
        QTest::newRow("us again, an amount") << "us"
                                             << "N5" << QString::fromUtf8("￥-1.50");
    }
    void typedInTheLayoutOfTheMoment() {
        QFETCH(QString, layout);
        QFETCH(QString, form);
        QFETCH(QString, typed);
        // One output in us first: the map read then must not be the one typed with later.
        keys({"k2", "kadd", "k3"});
        QTRY_COMPARE_WITH_TIMEOUT(lcd(), std::string("3"), kDeadlineMs);
        keys({"kdy"});
        expectEditorText("5");
        setEditorText("", false);
        run("setxkbmap", QStringList{"-layout"} + layout.split(' '));
        if (layout.startsWith("us,ru")) run("xdotool", {"key", "alt+shift"}); // to group 2
        m_window->popupMenu()->findChild<QAction*>(form)->trigger();
        keys({"c", "k1", "ksub", "k2", "kp", "k5"});
        QTRY_COMPARE_WITH_TIMEOUT(lcd(), std::string("2.5"), kDeadlineMs);
        keys({"kdy"});
        expectEditorText(typed);
        m_window->popupMenu()->findChild<QAction*>("N8")->trigger();
        run("setxkbmap", {"-layout", "us", "-option", ""});
    }

    // A Qt editor keeps the older highlight after Ctrl+A: the grab takes what is shown.
    void featherpadCtrlAIsWhatIsGrabbed() {
        const QString path = m_dir.path() + "/two-lines.txt";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("50\n300\n");
        f.close();
        QProcess pad;
        pad.start("featherpad", {path});
        const platform::WindowId id = windowOfClass("^featherpad$");
        QVERIFY(id);
        activate(id);
        // The first line highlighted, as with the mouse, then everything.
        xdotool({"key", "ctrl+Home", "shift+End"});
        QTRY_COMPARE_WITH_TIMEOUT(run("xclip", {"-o", "-selection", "primary"}), QString("50"),
                                  kDeadlineMs);
        xdotool({"key", "ctrl+a"});
        m_window->raise();
        keys({"c"});
        click("input_hand");
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(lcd()), QString("350"), kDeadlineMs);
        endProcess(pad);
        activate(m_editorId);
    }

    // A selection too long to take, and one whose owner never answers: the grab ends with the
    // error line, and the window paints while it waits.
    void selectionsThatCannotBeTakenDoNotFreezeTheWindow_data() {
        QTest::addColumn<bool>("silent");
        QTest::newRow("50 MB") << false;
        QTest::newRow("an owner that never answers") << true;
    }
    void selectionsThatCannotBeTakenDoNotFreezeTheWindow() {
        QFETCH(bool, silent);
        const QString big = m_dir.path() + "/big.txt";
        if (!silent && !QFile::exists(big)) {
            QFile f(big);
            QVERIFY(f.open(QIODevice::WriteOnly));
            const QByteArray line = "12345.25\n";
            QByteArray block;
            for (int i = 0; i < 100000; ++i)
                block += line;
            for (int i = 0; i < 50; ++i)
                f.write(block.left(1000000));
        }
        OwnerWindow owner;
        QProcess xclip;
        owner.onCopy = [&] {
            if (silent)
                owner.takeClipboardSilently();
            else
                xclip.start("xclip", {"-selection", "clipboard", "-i", big});
        };
        QVERIFY(windowNamed("^owner$"));
        activate(owner.id());
        m_window->raise();
        keys({"k4"});
        Responsiveness watch(m_window.get(), [this] { return m_window->host().busy(); });
        click("input_hand");
        QTRY_VERIFY_WITH_TIMEOUT(m_window->host().busy(), kDeadlineMs);
        m_window->update();
        QTRY_COMPARE_WITH_TIMEOUT(tape(), QString::fromUtf8("错误! 抓取的数据或公式无效!!!"),
                                  kDeadlineMs);
        QVERIFY(watch.paintsWhileBusy > 0);
        QCOMPARE(lcd(), std::string("4"));
        qInfo("longest turn of the event loop during the grab: %lld ms", watch.longestGapMs);
        endProcess(xclip);
    }

    // Under twm the root's children are untitled frames: the walk reads the client inside.
    void theWalkReachesTheClientInsideItsFrame() {
        if (!underTwm()) QSKIP("for a window manager that reparents without EWMH stacking");
        QVERIFY(parentOf(m_editorId) != parentOf(parentOf(m_editorId)));
        auto beneath = x11::X11WindowBeneath::open();
        activate(m_editorId);
        m_window->raise();
        QTRY_COMPARE_WITH_TIMEOUT(beneath->find(false), std::optional(m_editorId), kDeadlineMs);
        // twm gives the focus to the window under the pointer whenever the pointer crosses
        // into one: the pointer rests on the editor, as it would for a user typing there.
        xdotool({"mousemove", "--window", QString::number(m_editorId), "100", "100"});
        beneath->activate(m_editorId);
        QTRY_VERIFY_WITH_TIMEOUT(beneath->hasFocus(m_editorId), kDeadlineMs);
        beneath->typeText(m_editorId, "15", OutputSequencer::kAsciiKeyMs);
        QTRY_COMPARE_WITH_TIMEOUT(saved(), QString("15"), kDeadlineMs);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BeneathTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "BeneathXvfbTest.moc"
