/*
 * Puts the calculator on screen as one frameless window and joins the engine to it. The
 * constructor loads the settings, fills the ports through which the engine draws, speaks and
 * saves, and only then builds the core and the widgets. Input from the mouse, the keyboard filter
 * or accessibility ends in pressKey or releaseKey, which hand it to the calculator and then copy
 * its screen to the widgets with syncScreen; steps run by the scheduler are followed by the same
 * copy. Key controls, menu, settings panel and help are made late, so code that needs them goes
 * through the functions that build them.
 */
#include "desktop/MainWindow.h"

#include "desktop/Controls.h"
#include "desktop/KeyboardMap.h"
#include "desktop/Resources.h"
#include "desktop/SettingsPanel.h"
#include "platform/X11WindowState.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegion>
#include <QTimer>
#include <QWindow>

namespace tessaro {
namespace {

constexpr QSize kWindowSize{520, 539};
constexpr int kPressedTop = 138; // the pressed picture starts at this row of the skin

// The output-form items of the menu.
constexpr std::pair<const char*, OutputForm> kFormItems[] = {
    {"N8", OutputForm::N8}, {"N15", OutputForm::N15}, {"N4", OutputForm::N4}, {"N5", OutputForm::N5}};

QString tr8(const char* s) { return QString::fromUtf8(s); }

const char* const kManual[] = {
    "Tessaro V2.15",
    "",
    "一台会说话的桌面计算器：四则运算与存储、十六/十/八/二进制与位运算、",
    "三角与双曲函数、表达式计算、人民币大写、常用单位换算、物理常数和个人所得税。",
    "",
    "小技巧：",
    "在显示屏上按鼠标右键打开菜单；拖动计算器外壳或显示屏可以移动窗口。",
    "许多按键的右键功能印在按键上方（反函数、开方、常数表、一次位移）。",
    "",
    "键盘操作说明：",
    "\"1，2，3，4，5，6，7，8，9，0\"为相应数字按钮。",
    "\"+，-，. ，*，/\"为相应运算按钮。",
    "Ctrl+\"+、-、*、/\"为存储加、减、乘、除。",
    "Ctrl+\"C\"为存储清除。",
    "Ctrl+\"R或回车\"为存储显示。",
    "Ctrl+\"S\"为存储。",
    "\"[ ,]\"为左、右位移操作。",
    "\"←\"为退格键。",
    "\"F1\"为软件帮助！",
    "\"PageDown\"为归零。",
    "\"End\"为清除。",
    "\"Enter\"为\"=\"号按钮。",
    "\"Esc\"为关闭计算器。",
};

// Null when Qt runs on a platform other than X11.
void* xcbConnection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

} // namespace

// A caller may pass a preloader that is already at work; without one the window makes its own.
MainWindow::MainWindow(std::unique_ptr<Preloader> preloader)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      m_preloader(preloader ? std::move(preloader) : std::make_unique<Preloader>()) {
    setObjectName("computer_qel");
    setWindowTitle("Tessaro");
    // Qt no longer clears the background, so paintEvent has to cover the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFixedSize(kWindowSize);
    move(255, 221);
    setFocusPolicy(Qt::StrongFocus);

    // Settings first: they decide the voice, the angle unit and stay-on-top.
    if (!m_file.load(m_settings)) saveSetting("Device_AutoCopyTo", "0");
    // Starts true, so the warning appears only if welcomeLine clears it.
    bool welcomeStored = true;
    m_welcome = m_file.welcomeLine(&welcomeStored);
    if (!welcomeStored) warnOfFailedWrite();
    // The tape line speaks Chinese: one font that covers it all, so no fallback fonts are loaded.
    QFont tapeFont(QStringLiteral("WenQuanYi Zen Hei"));
    tapeFont.setPixelSize(11);
    // Warmed with the very font the label gets further down; paintEvent waits for this to finish.
    m_preloader->warmFont(tapeFont, m_welcome);

    // Draws a key by cutting its rectangle out of the full picture. The pressed picture lacks the
    // top 138 rows, so a key at y = 200 is cut from its row 62. Image5 has no key control, so this
    // port is for the other keys.
    m_enginePorts.face = [this](KeyId id, Face face) {
        const KeyRect r = keyDef(id).rect;
        const QRect rect(r.x, r.y, r.w, r.h);
        // The pressed picture is decoded with the first press, not at start-up.
        if (face == Face::Pressed && m_down.isNull()) m_down = resourceJpeg("main_down");
        // A key can arrive before the first paint has had the controls made.
        buildKeys();
        m_keys[static_cast<size_t>(id)]->setFace(face == Face::Pressed ? m_down.copy(rect.translated(0, -kPressedTop))
                                                                      : m_up.copy(rect));
    };
    m_enginePorts.splay = [this](std::string_view name) { m_voice.splay(name); };
    m_enginePorts.saveSetting = [this](std::string_view key, const std::string& value) {
        // A string_view need not end in a zero, so its length is passed along; the same goes for
        // the error text below.
        saveSetting(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())), QString::fromStdString(value));
    };
    m_enginePorts.errorBox = [this](std::string_view text) {
        // The box is modal: the engine's call returns once the user has dismissed it.
        QMessageBox::critical(this, tr8("错误！"), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
    m_displayPorts.setClipboard = [](const std::string& t) {
        QGuiApplication::clipboard()->setText(QString::fromStdString(t));
    };
    m_displayPorts.drawn = [this] {
        // The core is built before the LCD widget, so a draw may come while there is nothing to
        // redraw.
        if (m_lcd) m_lcd->redraw();
    };

    // Needs the settings loaded and both sets of ports filled, hence its place here. The core owns
    // the calculator; m_calc only points to it.
    m_core = std::make_unique<CalculatorCore>(m_settings, m_form, m_enginePorts, m_displayPorts, m_scheduler);
    m_calc = &m_core->calculator();
    // These steps change the screen outside pressKey and releaseKey, so the widgets have to be
    // refreshed after them as well.
    connect(&m_scheduler, &QtScheduler::stepRan, this, &MainWindow::syncScreen);

    StartupPictures pictures = m_preloader->takePictures();
    m_up = std::move(pictures.released);
    m_indicators = std::move(pictures.indicators);
    m_glyphs = std::move(pictures.glyphs);
    // Cuts the window to the calculator's outline; the corners outside it are neither drawn nor
    // clickable.
    setMask(pictures.outline);

    m_lcd = new LcdWidget(this);
    // The tape line only shows text: a label, so no input method is loaded for it.
    m_tape = new QLabel(this);
    m_tape->setObjectName("show_gs");
    m_tape->setGeometry(33, 118, 363, 13);
    m_tape->setContentsMargins(2, 0, 0, 0);
    m_tape->setTextFormat(Qt::PlainText);
    m_tape->setAutoFillBackground(true);
    // A palette, not a style sheet: style sheets cost start-up time.
    QPalette tapePalette = m_tape->palette();
    tapePalette.setColor(QPalette::Window, QColor(236, 240, 232));
    tapePalette.setColor(QPalette::WindowText, QColor(30, 34, 40));
    m_tape->setPalette(tapePalette);
    m_tape->setFont(tapeFont);
    m_switchWidget = new SwitchWidget(this);
    // Made without a parent, so it is a window of its own and no parent deletes it; m_unitWindow
    // owns it.
    auto* units = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    units->setObjectName("Form2");
    units->setWindowTitle("Tessaro");
    units->resize(400, 398);
    m_unitWindow.reset(units);

    // Installed on the application, so keys are seen ahead of the widget they are meant for.
    qApp->installEventFilter(this);
}

// The filter goes first, while the members that eventFilter uses still exist.
MainWindow::~MainWindow() { qApp->removeEventFilter(this); }

// The settings panel and the help window are made the first time they are asked for: the
// calculator shows sooner, and most runs never open them.
SettingsPanel* MainWindow::settingsPanel() {
    if (!m_panel) {
        m_panel = new SettingsPanel(this, m_settings);
        m_panel->hide();
    }
    return m_panel;
}

QWidget* MainWindow::helpWindow() {
    // The help window has no parent either; m_help owns it and keeps it for the next request.
    if (m_help) return m_help.get();
    auto* help = new QWidget(nullptr, Qt::Window);
    help->setObjectName("Form1");
    help->setWindowTitle("Tessaro");
    help->setGeometry(279, 132, 696, 568);
    auto* memo = new QPlainTextEdit(help);
    memo->setObjectName("Memo1");
    memo->setReadOnly(true);
    memo->setGeometry(0, 0, 696, 568);
    memo->setStyleSheet("QPlainTextEdit { background: rgb(255,255,225); font-size: 16px; }");
    QStringList lines;
    for (const char* line : kManual) lines << tr8(line);
    memo->setPlainText(lines.join('\n'));
    m_help.reset(help);
    return help;
}
QWidget* MainWindow::unitWindow() const { return m_unitWindow.get(); }

const QImage& MainWindow::glyph(char c) const {
    // A character without a picture yields a reference to this empty image, so callers always get
    // something valid to refer to.
    static const QImage none;
    auto it = m_glyphs.find(c);
    return it == m_glyphs.end() ? none : *it;
}

// The key controls are made right after the first paint, or with the first key that arrives
// sooner.
void MainWindow::buildKeys() {
    // Callers may come in any order and more than once; after the first call this returns at once.
    if (!m_keys.empty()) return;
    // One slot for each KeyId, so an id is also the index. The slot of Image5 stays null, since
    // the base switch has a widget of another kind.
    m_keys.assign(keyCount(), nullptr);
    for (size_t i = 0; i < keyCount(); ++i) {
        const KeyDef& k = keyDef(static_cast<KeyId>(i));
        if (k.id == KeyId::Image5) continue;
        m_keys[i] = new KeyWidget(this, k);
        // The window is usually visible by now, and Qt does not show children added to a visible
        // parent by itself.
        m_keys[i]->show();
    }
}

const QImage& MainWindow::switchPicture(NumberBase base) {
    // Indexed by the numeric value of NumberBase, so the order of the names must follow the enum.
    static const char* const kNames[] = {"kden", "khex", "kocx", "kbin"};
    QImage& picture = m_switch[static_cast<size_t>(base)];
    // Each picture is decoded when its base is first shown and kept from then on.
    if (picture.isNull()) picture = resourceJpeg(kNames[static_cast<size_t>(base)]);
    return picture;
}

QMenu* MainWindow::popupMenu() {
    if (!m_menu) buildMenu();
    return m_menu;
}

// Runs once, at the first request for the menu. Every item, separators included, is filed in
// m_actions under its name, and the rest of the code finds items only by that name.
void MainWindow::buildMenu() {
    m_menu = new QMenu(this);
    m_menu->setObjectName("PopupMenu1");
    const struct {
        const char* name;
        const char* caption;
    } items[] = {
        {"N1", "帮助"}, {"N3", "数据自动输入其它窗口"}, {"N6", "-"}, {"N8", "阿拉伯数字形式"}, {"N15", "中文大写形式"},
        {"N4", "人民币中文大写形式"}, {"N5", "人民币阿拉伯数字形式"}, {"N7", "-"}, {"N9", "* 表达式（公式）计算 *"},
        {"N19", "* 个人所得税计算 *"}, {"N10", "-"}, {"N12", "参数设置"}, {"N16", "设为系统默认计算器"},
        {"N25", "添加到桌面快捷方式"}, {"N11", "-"}, {"N2", "关闭计算器"},
    };
    for (const auto& item : items) {
        // A caption of "-" stands for a separator line.
        QAction* a = std::string_view(item.caption) == "-" ? m_menu->addSeparator() : m_menu->addAction(tr8(item.caption));
        a->setObjectName(item.name);
        m_actions.insert(item.name, a);
    }
    // Features that arrive later are there, greyed.
    for (const char* later : {"N9", "N19", "N16", "N25"}) m_actions[later]->setEnabled(false);
    connect(m_actions["N1"], &QAction::triggered, this, &MainWindow::showHelp);
    connect(m_actions["N2"], &QAction::triggered, this, &MainWindow::closeWithConfirmation);
    connect(m_actions["N12"], &QAction::triggered, this, [this] {
        SettingsPanel* panel = settingsPanel();
        panel->move(46, 20);
        panel->show();
        panel->raise();
    });
    QAction* n3 = m_actions["N3"];
    n3->setCheckable(true);
    // triggered comes from the user's choice, not from setChecked, so setAutoOutput can set the
    // tick without saving the setting again.
    connect(n3, &QAction::triggered, this, [this](bool on) {
        saveSetting("Device_AutoCopyTo", on ? "1" : "0");
        setAutoOutput(on);
    });
    // The group is exclusive: ticking one form clears the others.
    auto* forms = new QActionGroup(this);
    for (const auto& [name, form] : kFormItems) {
        QAction* a = m_actions[name];
        a->setCheckable(true);
        forms->addAction(a);
        // The form is copied into the handler, because the loop's binding is gone by the time the
        // item is chosen.
        connect(a, &QAction::triggered, this, [this, f = form] { setOutputForm(f); });
    }
    // These two give the new menu the current state. They look the items up by name, so they must
    // follow the loops above.
    setOutputForm(m_form);
    setAutoOutput(m_settings.autoOutputOn());
}

void MainWindow::setOutputForm(OutputForm form) {
    m_form = form;
    const QIcon check(QPixmap::fromImage(resourceImage("menu-check")));
    for (const auto& [name, itemForm] : kFormItems) {
        QAction* a = m_actions[name];
        a->setChecked(itemForm == form);
        a->setIcon(itemForm == form ? check : QIcon());
    }
}

// Changes the setting in memory and the look of the menu; writing it to the file is left to the
// menu handler, so building the menu writes nothing.
void MainWindow::setAutoOutput(bool on) {
    m_settings.Device_AutoCopyTo.assign(1, on ? '1' : '0');
    QAction* n3 = m_actions["N3"];
    n3->setChecked(on);
    n3->setIcon(QIcon(QPixmap::fromImage(resourceImage(on ? "menu-checked" : "menu-unchecked"))));
    // The output forms can be chosen only while automatic output is on.
    for (const auto& item : kFormItems) m_actions[item.first]->setEnabled(on);
}

// The position matters for the base switch, where the point pressed chooses the base.
void MainWindow::pressKey(KeyId id, MouseButton button, QPoint pos) {
    m_calc->press(KeyPress{id, button, pos.x(), pos.y()});
    syncScreen();
}

void MainWindow::releaseKey(KeyId id, MouseButton button) {
    m_calc->release(id, button);
    syncScreen();
}

void MainWindow::syncScreen() {
    const Screen& s = m_calc->screen();
    m_lcd->redraw();
    const QString tape = QString::fromStdString(s.show_gs);
    // An unchanged tape is not set again, which spares the label needless work at each key.
    if (m_tape->text() != tape) m_tape->setText(tape);
    m_switchWidget->update();
}

void MainWindow::saveSetting(const QString& key, const QString& value) {
    if (!m_file.save(key, value)) warnOfFailedWrite();
}

void MainWindow::warnOfFailedWrite() {
    if (!m_warnOnSaveFailure) return;
    QMessageBox::warning(this, tr8("警告"), tr8("软件参数设置失败!\n\r错误产生原因可能是系统操作员权限不足!"));
    // Answering No silences the warning for as long as this window lives; the choice is kept in
    // the member only.
    if (QMessageBox::question(this, tr8("提示"), tr8("是否继续提示该警告信息!"), QMessageBox::Yes | QMessageBox::No) ==
        QMessageBox::No)
        m_warnOnSaveFailure = false;
}

void MainWindow::showHelp() {
    QWidget* help = helpWindow();
    // Changing a window flag can hide a window that is showing, so show has to come after it.
    help->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    help->show();
    help->raise();
    help->activateWindow();
}

void MainWindow::closeWithConfirmation() {
    // With the setting on, any answer but Yes, closing the box included, keeps the calculator
    // open.
    if (m_settings.Device_ESC_exit &&
        QMessageBox::question(this, tr8("提示"), tr8("确认关闭语音计算器吗？"), QMessageBox::Yes | QMessageBox::No) !=
            QMessageBox::Yes)
        return;
    close();
}

void MainWindow::applyStayOnTop(bool on) {
    // The state is an EWMH property: switching it never recreates the window.
    if (!windowHandle()) return;
    x11::setWindowState(xcbConnection(), static_cast<uint32_t>(windowHandle()->winId()), "_NET_WM_STATE_ABOVE", on);
}

void MainWindow::showPopupMenu(QPoint globalPos) { popupMenu()->popup(globalPos); }

void MainWindow::hideSettingsPanel() {
    // Tests the member instead of calling settingsPanel, which would build the panel just to hide
    // it.
    if (m_panel) m_panel->hide();
}

void MainWindow::paintEvent(QPaintEvent*) {
    // The tape line is painted right after: its font must be ready.
    m_preloader->waitForFonts();
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, m_up);
    if (m_firstPaint) {
        m_firstPaint = false;
        // A zero timer fires once control is back in the event loop, so the first picture is not
        // held up by this work.
        QTimer::singleShot(0, this, &MainWindow::afterFirstPaint);
    }
}

// What the first paint does not need: the key controls (transparent until pressed), the
// accessible names, and the icon (decoding it loads Qt's picture plugins).
void MainWindow::afterFirstPaint() {
    buildKeys();
    nameForAccessibility(m_switchWidget, keyDef(KeyId::Image5));
    QApplication::setWindowIcon(QIcon(":/res/icons/tessaro-256.png"));
}

void MainWindow::mousePressEvent(QMouseEvent* e) {
    hideSettingsPanel();
    // Any button puts the settings panel away, but only the left one starts a drag.
    if (e->button() == Qt::LeftButton) beginDrag(e->globalPosition().toPoint());
}

void MainWindow::mouseMoveEvent(QMouseEvent* e) { dragTo(e->globalPosition().toPoint()); }

void MainWindow::mouseReleaseEvent(QMouseEvent*) { endDrag(); }

void MainWindow::beginDrag(QPoint globalPos) {
    m_dragging = true;
    // Where the window was gripped, fixed for the whole drag. With the window at (255, 221) and
    // the pointer at (300, 250) it is (45, 29); a pointer at (310, 260) then puts the window at
    // (265, 231).
    m_dragOffset = globalPos - pos();
}

void MainWindow::dragTo(QPoint globalPos) {
    if (!m_dragging) return;
    const QPoint to = globalPos - m_dragOffset;
    // Taken before the move, since pos() changes with it; the unit window is shifted by the same
    // amount and so keeps its distance.
    const QPoint delta = to - pos();
    move(to);
    // The unit window follows every drag, shown or not.
    m_unitWindow->move(m_unitWindow->pos() + delta);
}

void MainWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Start-up belongs to the first showing; hiding and showing the window again must not restart
    // the calculator.
    if (!m_firstShow) return;
    m_firstShow = false;
    m_calc->start(m_welcome.toStdString());
    syncScreen();
    // Until here eventFilter lets keys pass unhandled, so none reaches the calculator before it
    // has started.
    m_keyPreview = true;
    void* c = xcbConnection();
    if (c && windowHandle()) {
        const auto id = static_cast<uint32_t>(windowHandle()->winId());
        if (m_settings.Device_Windows_Top)
            x11::setWindowStates(c, id, "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_ABOVE", true);
        else
            x11::setWindowState(c, id, "_NET_WM_STATE_SKIP_TASKBAR", true);
    }
}

void MainWindow::closeEvent(QCloseEvent* e) {
    // The help and unit windows have no parent that would take them along, so they are hidden by
    // hand, and the application is told to quit outright.
    if (m_help) m_help->hide();
    m_unitWindow->hide();
    QWidget::closeEvent(e);
    qApp->quit();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (!m_keyPreview || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Keys typed in the help or unit window belong to those windows and are left alone.
    if (!w || w->window() != this) return false;
    // A key event travels up from the focused widget; the map acts once, at its first stop.
    QWidget* focus = QApplication::focusWidget();
    // With no focused widget the window itself counts as the first stop.
    if (focus ? w != focus : w != this) return false;
    handleKey(static_cast<QKeyEvent*>(event), event->type() == QEvent::KeyPress);
    return false; // the focused control still receives the key
}

void MainWindow::handleKey(QKeyEvent* e, bool down) {
    const int v = virtualKey(e);
    if (v == 0) return;
    if (down && ctrlAlone(e)) {
        auto key = ctrlMemoryKey(v);
        // The memory-clear key is ignored while a grab is in progress.
        if (!key || (*key == KeyId::mc && m_calc->state().grabInProgress)) return;
        pressKey(*key, MouseButton::Left);
        // The release is timed instead of waiting for the keyboard's, so the key shows as pressed
        // for a tenth of a second. The timer is tied to this window and dies with it.
        QTimer::singleShot(100, this, [this, k = *key] { releaseKey(k, MouseButton::Left); });
        return;
    }
    if (v == vk::Escape) {
        // Escape has two meanings. With the setting at "1" it works the c key, pressed and
        // released with the keyboard; otherwise going down does nothing and coming up asks to
        // close.
        const bool clears = m_settings.Device_ESC_zero == "1";
        if (down) {
            if (clears) pressKey(KeyId::c, MouseButton::Left);
            return;
        }
        if (!clears) {
            closeWithConfirmation();
            return;
        }
        releaseKey(KeyId::c, MouseButton::Left);
        return;
    }
    if (v == vk::F1) {
        if (down) showHelp();
        // The release is swallowed too, so F1 does not go on to the plain key map.
        return;
    }
    // The map is told whether the base is Hex, because what a key means may depend on it.
    auto mapped = plainKey(v, m_calc->state().numberBase == NumberBase::Hex);
    if (!mapped) return;
    // The map also names the mouse button, so the keyboard can reach what a right click on a key
    // does.
    if (down) pressKey(mapped->key, mapped->button);
    else releaseKey(mapped->key, mapped->button);
}

} // namespace tessaro
