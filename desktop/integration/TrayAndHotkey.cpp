/*
 * Puts the calculator window away and brings it back, from a tray button, a tray icon with its
 * menu, and a global hotkey picked out of the native events. Apart from the menu's closing item,
 * these paths meet in hideToTray and showFromTray, which share m_hidden and the window's own
 * state. The hotkey and the notification area are replaceable seams that may be null, and each
 * grab stores its outcome before announcing it.
 */
#include "desktop/integration/TrayAndHotkey.h"

#include "desktop/window/Accessibility.h"
#include "platform/X11GlobalHotkey.h"
#include "platform/X11WindowState.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>

namespace tessaro {
namespace {

using platform::HotkeyGrab;
using platform::HotkeyModifier;

struct TrayItem {
    const char* name;
    const char* caption;
    // A plain function pointer, so the table's lambdas can capture nothing; the tray and the
    // window come in as arguments.
    void (*run)(TrayAndHotkey&, QWidget&);
};

const TrayItem kTrayItems[] = {
    {"N20", "显示计算器", [](TrayAndHotkey& t, QWidget&) { t.showFromTray(false); }},
    // Ends the program at once: the exit question is only for the calculator's own close.
    {"N21", "关闭计算器", [](TrayAndHotkey&, QWidget& w) { w.close(); }},
};

// The X screen of $DISPLAY (":0.1" is screen 1), whose notification area is ours.
int screenNumber() {
    const QString display = qEnvironmentVariable("DISPLAY");
    // A dot counts only after the colon: ":0.1" has them at 2 and 0 and gives 1, while "a.b:0" has
    // them at 1 and 3 and gives 0. With neither present both are -1, which also gives 0.
    const qsizetype dot = display.lastIndexOf('.');
    const qsizetype colon = display.lastIndexOf(':');
    return dot > colon ? display.mid(dot + 1).toInt() : 0;
}

} // namespace

TrayAndHotkey::TrayAndHotkey(QWidget& window, LiveSettings& settings, TrayHooks hooks,
                             std::unique_ptr<platform::GlobalHotkey> hotkey,
                             std::unique_ptr<platform::NotificationArea> area)
    : m_window(window), m_settings(settings), m_hooks(std::move(hooks)),
      m_hotkey(std::move(hotkey)), m_area(std::move(area)) {
    // Put away, the calculator is no window on the screen: closing the help window then must
    // not end the program. Only its own close does.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The window owns the menu, since QSystemTrayIcon takes no ownership of its context menu.
    m_menu = new QMenu(&m_window);
    m_menu->setObjectName("TrayPopMenu");
    for (const TrayItem& item : kTrayItems) {
        QAction* a = m_menu->addAction(QString::fromUtf8(item.caption));
        a->setObjectName(item.name);
        connect(a, &QAction::triggered, this, [this, run = item.run] { run(*this, m_window); });
    }
    // On X11 the icon waits for a tray host that comes later; elsewhere only one there counts.
    if (m_area || QSystemTrayIcon::isSystemTrayAvailable()) {
        QIcon picture(":/res/icons/tessaro-32.png");
        picture.addFile(":/res/icons/tessaro-256.png");
        m_icon = new QSystemTrayIcon(picture, this);
        m_icon->setToolTip("Tessaro");
        m_icon->setContextMenu(m_menu);
        connect(m_icon, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason r) {
                    if (r == QSystemTrayIcon::Trigger)
                        showFromTray(m_settings.values().Device_Windows_Top);
                });
        m_icon->show();
    }

    auto* button = new TrayButton(&m_window, *this);
    button->show();

    // The destructor does not take this listener back, so it holds a QPointer, which reads null
    // once this object is gone.
    QPointer<TrayAndHotkey> alive(this);
    m_settings.listen([alive](const SettingKey& key) {
        if (alive &&
            (key.text == &Settings::Device_HotKey || key.text == &Settings::Device_HotKey_char))
            alive->grab();
    });
    qApp->installNativeEventFilter(this);
    // Nobody outside can be connected to the signal during construction; this first outcome has to
    // be read from hotkeyState().
    grab();
}

TrayAndHotkey::~TrayAndHotkey() { qApp->removeNativeEventFilter(this); }

std::unique_ptr<TrayAndHotkey> TrayAndHotkey::forDisplay(QWidget& window, LiveSettings& settings,
                                                         TrayHooks hooks) {
    std::unique_ptr<platform::GlobalHotkey> hotkey;
    std::unique_ptr<platform::NotificationArea> area;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (void* c = x11 ? x11->connection() : nullptr) {
        hotkey = std::make_unique<x11::X11GlobalHotkey>(c);
        area = std::make_unique<x11::X11NotificationArea>(c, screenNumber());
    }
    return std::make_unique<TrayAndHotkey>(window, settings, std::move(hooks), std::move(hotkey),
                                           std::move(area));
}

void TrayAndHotkey::replaceSeams(std::unique_ptr<platform::GlobalHotkey> hotkey,
                                 std::unique_ptr<platform::NotificationArea> area) {
    // Released first, so that the old seam no longer holds the key when the new one grabs it.
    if (m_hotkey) m_hotkey->release();
    m_hotkey = std::move(hotkey);
    m_area = std::move(area);
    grab();
}

void TrayAndHotkey::grab() {
    const Settings& s = m_settings.values();
    // "0" means Alt; any other text means Ctrl.
    const HotkeyModifier modifier =
        s.Device_HotKey == "0" ? HotkeyModifier::Alt : HotkeyModifier::Ctrl;
    // Without a seam the state is Failed. It is stored before the signal goes out, so a slot that
    // asks hotkeyState() sees the same value.
    m_grab = m_hotkey ? m_hotkey->grab(modifier, hotkeyKeyCode(s)) : HotkeyGrab::Failed;
    emit hotkeyGrabbed(m_grab);
}

void TrayAndHotkey::hideToTray() {
    m_hooks.puttingAway();
    m_hidden = true;
    // Asked anew at each hiding, because a tray host can come or go while the program runs.
    if (m_area && m_area->available())
        m_window.hide();
    else
        m_window.showMinimized();
}

void TrayAndHotkey::showFromTray(bool keepOnTop) {
    m_hidden = false;
    // Both states are read before the window is shown, which changes them. Qt counts a minimised
    // window as visible, so for one `hidden` is false and the focus hook runs at once.
    const bool minimised = m_window.isMinimized();
    const bool hidden = !m_window.isVisible();
    if (minimised)
        m_window.showNormal();
    else
        m_window.show();
    m_window.raise();
    // A window that shows anew takes the focus once painted; any other takes it now.
    if (!hidden) m_hooks.takeFocus();
    if (keepOnTop) m_hooks.keepOnTop();
}

void TrayAndHotkey::toggle() {
    // m_hidden alone is not enough: a window minimised here and restored from the taskbar still
    // has it set, yet is on the screen, so the hotkey must put it away.
    if (m_hidden && (!m_window.isVisible() || m_window.isMinimized()))
        showFromTray(false);
    else
        hideToTray();
}

bool TrayAndHotkey::nativeEventFilter(const QByteArray&, void* message, qintptr*) {
    if (!m_hotkey) return false;
    // A new keyboard layout may put the key elsewhere.
    if (m_hotkey->isKeyboardChange(message)) {
        // Grabbed from the event loop, after this event has been dealt with; returning false lets
        // Qt handle the layout change too.
        QTimer::singleShot(0, this, &TrayAndHotkey::grab);
        return false;
    }
    if (!m_hotkey->isHotkeyPress(message)) return false;
    toggle();
    // True ends the event here, so Qt does not process the hotkey press as well.
    return true;
}

TrayButton::TrayButton(QWidget* window, TrayAndHotkey& tray) : QAbstractButton(window) {
    setObjectName("Image7");
    setGeometry(204, 18, 31, 19);
    setToolTip(QString::fromUtf8("最小化到托盘"));
    setAccessibleName(toolTip());
    // In the Tab walk through the keys: Space presses it.
    setFocusPolicy(Qt::TabFocus);
    // Qt does not clear the background first, so paintEvent has to cover the whole button.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Slots run in the order they were connected: the announcement goes out before hideToTray
    // takes the window away.
    connect(this, &QAbstractButton::clicked, this,
            [this] { announce(this, QString::fromUtf8("已最小化到托盘")); });
    connect(this, &QAbstractButton::clicked, &tray, &TrayAndHotkey::hideToTray);
}

void TrayButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawOnPixels(p, (isDown() ? m_pressed : m_released).at(devicePixelRatioF()));
    if (hasFocus()) {
        p.setPen(QPen(QColor(255, 170, 40), 2, Qt::DotLine));
        // The 2-wide pen is centred on its path, so an inset of 1 keeps the stroke inside: on the
        // 31 by 19 button the path runs from 1 to 30 and 1 to 18.
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void TrayButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) QAbstractButton::mousePressEvent(e);
}

} // namespace tessaro
