#include "desktop/window/MainWindow.h"

#include "desktop/integration/ShellCommands.h"
#include "desktop/integration/TrayAndHotkey.h"
#include "desktop/integration/WindowBeneathLink.h"
#include "desktop/panels/ToolPanels.h"
#include "desktop/panels/UnitWindow.h"
#include "desktop/pictures/Resources.h"
#include "desktop/settings/SettingsPanel.h"
#include "desktop/window/Accessibility.h"
#include "desktop/window/Controls.h"
#include "desktop/window/HelpWindow.h"
#include "desktop/window/KeyboardFocus.h"
#include "desktop/window/KeyboardInput.h"
#include "desktop/window/MessageBoxes.h"
#include "desktop/window/PopupMenu.h"
#include "platform/X11WindowState.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QWindow>

namespace tessaro {
namespace {

constexpr QSize kWindowSize{520, 539};

QString tr8(const char* s) { return QString::fromUtf8(s); }

void* xcbConnection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// A window's states through the platform seam: nothing without a display or a native window.
template <class Change>
void changeStates(platform::WindowStates* states, const QWidget* window, Change change) {
    if (states && window->windowHandle())
        change(*states, static_cast<platform::WindowId>(window->windowHandle()->winId()));
}

} // namespace

MainWindow::MainWindow(std::unique_ptr<Preloader> preloader)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      m_preloader(preloader ? std::move(preloader) : std::make_unique<Preloader>()),
      // The unit window follows every drag, shown or not.
      m_drag(this, [this](QPoint step) { m_tools->followDrag(step); }),
      m_compact(*this, m_drag, kWindowSize, [this](bool compact) {
          if (compact) return m_tools->closeUnitWindow();
          // A unit window not made yet is placed there when it is.
          if (QWidget* units = m_tools->unitWindow()) units->move(pos() + QPoint(20, 20));
      }) {
    setObjectName("computer_qel");
    setWindowTitle("Tessaro");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFixedSize(kWindowSize);
    move(255, 221);
    // A click on the calculator never moves the keys (KeyboardFocus), and Tab goes round its
    // controls only: the LCD has the keys for the window.
    setFocusPolicy(Qt::NoFocus);
    installAccessibility();

    // Settings first: they decide the voice, the angle unit and stay-on-top.
    m_stored.load();
    m_live.listen([this](const SettingKey& key) {
        if (key.truth == &Settings::Device_Windows_Top)
            applyStayOnTop(m_settings.Device_Windows_Top);
    });
    // The tape line speaks Chinese: one font that covers it all, so no fallback fonts are loaded.
    QFont tapeFont(QStringLiteral("WenQuanYi Zen Hei"));
    tapeFont.setPixelSize(11);

    m_beneath = std::make_unique<WindowBeneathLink>(
        this, [this] { m_host->clipboardChanged(); }, [this] { m_host->windowBeneathReplaced(); });
    m_host = std::make_unique<CalculatorHost>(m_settings, m_form, m_scheduler,
                                              static_cast<CalculatorView&>(*this));
    m_calc = &m_host->calculator();
    connect(&m_scheduler, &QtScheduler::stepRan, this, &MainWindow::syncScreen);

    StartupPictures pictures = m_preloader->takePictures();
    setMask(pictures.outline);
    m_pictures.take(std::move(pictures));

    m_lcd = new LcdWidget(this, *this);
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
    m_switchWidget = new SwitchWidget(this, *this);
    m_keyboard = new KeyboardInput(this, *m_calc, m_settings,
                                   {[this](KeyId k, MouseButton b) { pressKey(k, b); },
                                    [this](KeyId k, MouseButton b) { releaseKey(k, b); },
                                    [this] { showHelp(); }, [this] { closeWithConfirmation(); },
                                    [this] { showPopupMenu({}); }});
    m_focus =
        new KeyboardFocus(*this,
                          {[this] { return m_drag.compact(); }, [this] { m_compact.toggle(); },
                           [this] { return lcd(); }, [this](bool insist) { takeFocus(insist); }},
                          *m_keyboard);
    m_tools = std::make_unique<ToolPanels>(
        ToolPanelsWindow{*this, *m_focus, m_live, [this] { syncScreen(); },
                         [this](QWidget* w) { keepOffTaskbar(w); }},
        m_host->core());
}

MainWindow::~MainWindow() = default;

void MainWindow::face(KeyId id, Face face) {
    buildKeys();
    m_keys[static_cast<size_t>(id)]->setFace(keyFace(id, face));
}

void MainWindow::errorBox(std::string_view text) {
    showError(this, tr8("错误！"),
              QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void MainWindow::drawn() {
    if (m_lcd) m_lcd->redraw();
}

// Back in front, but not insisting: by then the user may have gone to another window.
void MainWindow::raiseCalculator() {
    raise();
    takeFocus(false);
}

ToolsView& MainWindow::toolsView() { return *m_tools; }
OutputView& MainWindow::outputView() { return *m_beneath; }

// The settings panel and the help window are made the first time they are asked for: the
// calculator shows sooner, and most runs never open them.
SettingsPanel* MainWindow::settingsPanel() {
    if (!m_panel) {
        m_panel = new SettingsPanel(this, m_live);
        m_panel->hide();
        m_focus->addPanel(m_panel, nullptr, KeyboardFocus::Map::On);
        reportHotkeyOnPanel();
    }
    return m_panel;
}

void MainWindow::reportHotkeyOnPanel() {
    if (!m_panel || !m_tray) return;
    m_panel->showHotkeyState(m_tray->hotkeyState());
    m_panel->readKeyCodesWith(
        [tray = m_tray.get()](unsigned keycode) { return tray->virtualKeyOfKey(keycode); });
    connect(m_tray.get(), &TrayAndHotkey::hotkeyGrabbed, m_panel, &SettingsPanel::showHotkeyState,
            Qt::UniqueConnection);
}

QWidget* MainWindow::helpWindow() {
    if (!m_help) m_help = std::make_unique<HelpWindow>();
    return m_help.get();
}
QWidget* MainWindow::unitWindow() const { return m_tools->unitWindow(); }
QWidget* MainWindow::lcd() const { return m_lcd; }

// The key controls are made right after the first paint, or with the first key that arrives
// sooner.
void MainWindow::buildKeys() {
    if (!m_keys.empty()) return;
    m_keys.assign(keyCount(), nullptr);
    for (size_t i = 0; i < keyCount(); ++i) {
        const KeyDef& k = keyDef(static_cast<KeyId>(i));
        if (k.id == KeyId::Image5) continue;
        m_keys[i] = new KeyWidget(this, *this, k);
        m_keys[i]->show();
    }
    // Tab goes through the keys as they are read: row by row, left to right.
    std::vector<QWidget*> order;
    for (KeyWidget* k : m_keys)
        if (k) order.push_back(k);
    std::stable_sort(order.begin(), order.end(), [](QWidget* a, QWidget* b) {
        const int rowA = a->y() / 20, rowB = b->y() / 20;
        return rowA != rowB ? rowA < rowB : a->x() < b->x();
    });
    // The LCD and the base switch first.
    order.insert(order.begin(), {m_lcd, m_switchWidget});
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QMenu* MainWindow::popupMenu() {
    if (m_menu) return m_menu;
    m_menu = new PopupMenu(this);
    connect(m_menu, &PopupMenu::commandChosen, this, &MainWindow::runMenuCommand);
    connect(m_menu, &PopupMenu::autoOutputToggled, this, [this](bool on) {
        m_live.set(&Settings::Device_AutoCopyTo, on ? "1" : "0");
        m_menu->showAutoOutput(on);
    });
    connect(m_menu, &PopupMenu::outputFormChosen, this, [this](OutputForm form) {
        m_form = form;
        m_menu->showOutputForm(form);
    });
    m_menu->showOutputForm(m_form);
    m_menu->showAutoOutput(m_settings.autoOutputOn());
    return m_menu;
}

void MainWindow::runMenuCommand(MenuCommand command) {
    switch (command) {
    case MenuCommand::Help: return showHelp();
    case MenuCommand::FormulaPanel: return m_tools->openFormulaPanel();
    case MenuCommand::TaxPanel: return m_tools->openTaxPanel();
    case MenuCommand::Settings: {
        SettingsPanel* panel = settingsPanel();
        m_compact.place(panel, {46, 20});
        panel->show();
        panel->raise();
        m_focus->panelOpened(panel);
        return;
    }
    case MenuCommand::SystemCalculator: return makeSystemCalculator(this);
    case MenuCommand::DesktopLauncher: return addDesktopLauncher(this);
    case MenuCommand::Close: return closeWithConfirmation();
    }
}

void MainWindow::pressKey(KeyId id, MouseButton button, QPoint pos) {
    m_host->press(KeyPress{id, button, pos.x(), pos.y()});
}

void MainWindow::releaseKey(KeyId id, MouseButton button) { m_host->release(id, button); }

void MainWindow::syncScreen() {
    m_lcd->redraw();
    showTape();
    m_switchWidget->update();
}

void MainWindow::showTape() {
    // Empty until its font is loaded, which the window does not wait for.
    if (!m_tapeReady) return;
    const QString tape = QString::fromStdString(m_calc->screen().show_gs);
    if (m_tape->text() != tape) m_tape->setText(tape);
}

void MainWindow::showHelp() {
    QWidget* help = helpWindow();
    help->show();
    keepOffTaskbar(help);
    help->raise();
    help->activateWindow();
}

void MainWindow::closeWithConfirmation() {
    if (m_settings.Device_ESC_exit && !askYesNo(this, tr8("提示"), tr8("确认关闭语音计算器吗？")))
        return;
    close();
}

void MainWindow::keepOffTaskbar(QWidget* window) {
    changeStates(windowStates(), window, [](platform::WindowStates& s, platform::WindowId id) {
        s.setSkipTaskbar(id, true);
    });
}

void MainWindow::applyStayOnTop(bool on) {
    // The state is an EWMH property: switching it never recreates the window.
    changeStates(windowStates(), this,
                 [on](platform::WindowStates& s, platform::WindowId id) { s.setAbove(id, on); });
}

// Null without an X11 display (the offscreen platform of the tests).
platform::WindowStates* MainWindow::windowStates() {
    if (!m_windowStates)
        if (void* c = xcbConnection()) m_windowStates = std::make_unique<x11::X11WindowStates>(c);
    return m_windowStates.get();
}

void MainWindow::showPopupMenu(std::optional<QPoint> globalPos) {
    QMenu* menu = popupMenu();
    if (globalPos) return menu->popup(*globalPos);
    // From the keyboard: on the LCD, its first item chosen, so a screen reader reads it.
    menu->popup(m_lcd->mapToGlobal(m_lcd->rect().center()));
    menu->setActiveAction(menu->actions().value(0));
}

void MainWindow::hideSettingsPanel() {
    if (m_panel) m_panel->hide();
}

bool MainWindow::toggleCompactMode() {
    m_compact.toggle();
    // The panels lie outside the display: shown or cut off, the keys follow.
    m_focus->settle();
    return m_compact.on();
}

bool MainWindow::keysTabbed() const { return m_focus->tabbed(); }

// Checked before every paint: a move to another screen or a new ratio on the same one both
// repaint the window.
void MainWindow::followDensity() {
    if (!m_pictures.follow(devicePixelRatioF())) return;
    for (KeyWidget* k : m_keys)
        if (k && !k->face().isNull()) k->showFace(keyFace(k->id(), Face::Released));
    if (m_switchWidget) m_switchWidget->update();
    if (m_lcd) m_lcd->setDensity(m_pictures.scale());
}

void MainWindow::paintEvent(QPaintEvent*) {
    followDensity();
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), Qt::white);
    p.drawImage(m_compact.origin(), m_pictures.released());
    if (m_firstPaint) {
        m_firstPaint = false;
        QTimer::singleShot(0, this, &MainWindow::afterFirstPaint);
    }
    // Painted means mapped: only now does the window manager take a focus request.
    if (m_focusOnPaint) {
        m_focusOnPaint = false;
        QTimer::singleShot(0, this, [this] { takeFocus(); });
    }
}

// The keyboard works the calculator: it takes the focus whenever it shows, also under window
// managers that leave a new window unfocused.
void MainWindow::takeFocus(bool insist) {
    m_focus->settle();
    activateWindow();
    platform::WindowStates* states = windowStates();
    if (!states || !windowHandle()) return;
    const auto id = static_cast<platform::WindowId>(windowHandle()->winId());
    states->requestActivation(id);
    if (!insist) return;
    QTimer::singleShot(300, this, [this, states, id] {
        if (!isVisible() || isActiveWindow()) return;
        // Shown again right after being hidden, the window may have the focus that Qt still
        // counts as lost: then only Qt needs telling.
        if (QGuiApplication::focusWindow() == windowHandle())
            QApplication::setActiveWindow(this);
        else
            states->setInputFocus(id);
    });
}

// What the first paint does not need: the tray and the hotkey, the key controls (transparent
// until pressed) and the icon (decoding it loads Qt's picture plugins).
void MainWindow::afterFirstPaint() {
    // The fonts are loaded once the window shows: the start does not share the cores with them.
    m_preloader->warmFont(m_tape->font(), m_stored.welcome(), this, [this] {
        m_preloader->waitForFonts();
        m_tapeReady = true;
        showTape();
    });
    m_tray = TrayAndHotkey::forDisplay(*this, m_live,
                                       {[this] { m_tools->closeUnitWindow(); },
                                        [this] { takeFocus(); }, [this] { applyStayOnTop(true); }});
    reportHotkeyOnPanel();
    buildKeys();
    new HandControl(
        m_lcd, [this] { hideSettingsPanel(); }, [this] { m_host->grab(); });
    QApplication::setWindowIcon(QIcon(":/res/icons/tessaro-256.png"));
}

void MainWindow::mousePressEvent(QMouseEvent* e) {
    // The tape line is neither body nor LCD: a press there neither drags nor closes the panel.
    if (m_tape->geometry().contains(e->position().toPoint())) return;
    hideSettingsPanel();
    if (e->button() == Qt::LeftButton) m_drag.begin(e->globalPosition().toPoint());
}

void MainWindow::mouseMoveEvent(QMouseEvent* e) { m_drag.moveTo(e->globalPosition().toPoint()); }

void MainWindow::mouseReleaseEvent(QMouseEvent*) { m_drag.end(); }

QSize MainWindow::fullSize() { return kWindowSize; }

void MainWindow::childEvent(QChildEvent* e) {
    QWidget::childEvent(e);
    // Polished before it first shows, once its place is set.
    if (e->type() == QEvent::ChildPolished && e->child()->isWidgetType())
        m_compact.adopt(static_cast<QWidget*>(e->child()));
}

void MainWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    m_focusOnPaint = true;
    if (!m_firstShow) {
        m_focus->settle();
        // Hidden, the window lost its states to the window manager: they are set again.
        keepOffTaskbar(this);
        if (m_settings.Device_Windows_Top) applyStayOnTop(true);
        return;
    }
    m_firstShow = false;
    m_calc->start(m_stored.welcome().toStdString());
    syncScreen();
    m_focus->start();
    changeStates(windowStates(), this, [this](platform::WindowStates& s, platform::WindowId id) {
        s.setBeforeFirstShow(id, m_settings.Device_Windows_Top, true);
    });
}

void MainWindow::closeEvent(QCloseEvent* e) {
    if (m_help) m_help->hide();
    m_tools->closeUnitWindow();
    QWidget::closeEvent(e);
    qApp->quit();
}

} // namespace tessaro
