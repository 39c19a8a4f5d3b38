#include "desktop/window/KeyboardFocus.h"

#include "desktop/window/KeyboardInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>

namespace tessaro {
namespace {

bool within(const QWidget* outer, const QWidget* w) {
    return w && outer && (w == outer || outer->isAncestorOf(w));
}

// The next control that Tab reaches and `inside` accepts, going round.
template <typename Inside> QWidget* nextTabStop(QWidget* from, bool forward, Inside inside) {
    for (QWidget* w = from;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w == from) return from;
        if (inside(w) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            return w;
    }
}

QWidget* nextInPanel(QWidget* panel, QWidget* from, bool forward) {
    return nextTabStop(from, forward, [panel](QWidget* w) {
        return panel->isAncestorOf(w) && w->isVisibleTo(panel);
    });
}

bool isTab(const QKeyEvent* e, bool* forward) {
    *forward = e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier);
    return e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
}

} // namespace

KeyboardFocus::KeyboardFocus(QWidget& window, FocusWindowHooks hooks, KeyboardInput& map)
    : QObject(&window), m_window(window), m_hooks(std::move(hooks)), m_map(map) {
    // Installed after the keyboard map: it sees a panel's keys first.
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &KeyboardFocus::focusChanged);
    // A window manager still busy with the view's showing may hand the keyboard back to the
    // calculator on its own, with no click of the user's: the keys go back into the view.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
        if (!m_inView || now != m_window.windowHandle() || m_viewRetries == 0) return;
        --m_viewRetries;
        m_inView->activateWindow();
    });
}

KeyboardFocus::~KeyboardFocus() { qApp->removeEventFilter(this); }

void KeyboardFocus::addPanel(QWidget* panel, QWidget* first, Map map) {
    for (auto* button : panel->findChildren<QAbstractButton*>())
        button->setFocusPolicy(Qt::TabFocus);
    m_panels.push_back({panel, first, nullptr, map});
}

void KeyboardFocus::addView(QWidget* window, QWidget* inner) { m_views.push_back({window, inner}); }

bool KeyboardFocus::enterView() {
    for (const View& v : m_views) {
        if (!v.window || !v.window->isVisible() || !v.inner || !v.window->windowHandle()) continue;
        m_inView = v.window;
        m_viewRetries = 2;
        // A click never activates it; the keyboard may, while the keys are in it.
        v.window->windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, false);
        v.inner->setFocus(Qt::ShortcutFocusReason);
        v.window->activateWindow();
        return true;
    }
    return false;
}

void KeyboardFocus::leaveView() {
    if (!m_inView) return;
    if (QWindow* handle = m_inView->windowHandle())
        handle->setFlag(Qt::WindowDoesNotAcceptFocus,
                        m_inView->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    // Shown again, it does not take the keys by itself.
    if (QWidget* inner = m_inView->focusWidget()) inner->clearFocus();
    m_inView = nullptr;
}

bool KeyboardFocus::viewKey(QObject* watched, QKeyEvent* key) {
    auto* w = static_cast<QWidget*>(watched);
    if (w->window() == m_inView) {
        if (leavesView(key)) return true;
        // On to the table, or to what holds it when the table has no use for it.
        if (isTableKey(key)) return false;
    }
    // A window manager gave a view the keyboard, or the user works the calculator from it: the
    // key goes on to where the rule says (taken at its first stop, it visits no other).
    QKeyEvent passed(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                     static_cast<quint16>(key->count()));
    QCoreApplication::sendEvent(home(), &passed);
    return true;
}

void KeyboardFocus::start() {
    m_started = true;
    settle();
}

void KeyboardFocus::panelOpened(QWidget* panel) {
    // The panels lie outside the display: one opened in compact mode brings the whole
    // calculator back.
    if (m_hooks.compact()) m_hooks.leaveCompact();
    for (Panel& p : m_panels) {
        if (p.widget != panel) continue;
        p.last = nullptr;
        p.used = ++m_clock;
        firstOf(p)->setFocus(Qt::OtherFocusReason);
    }
    settle();
}

QWidget* KeyboardFocus::firstOf(Panel& p) {
    return p.first ? p.first.data() : nextInPanel(p.widget, p.widget, true);
}

KeyboardFocus::Panel* KeyboardFocus::panelOf(const QWidget* w) {
    for (Panel& p : m_panels)
        if (within(p.widget, w)) return &p;
    return nullptr;
}

KeyboardFocus::Panel* KeyboardFocus::reachable() {
    if (m_hooks.compact()) return nullptr;
    Panel* best = nullptr;
    for (Panel& p : m_panels)
        if (p.widget && !p.widget->isHidden() && (!best || p.used > best->used)) best = &p;
    return best;
}

QWidget* KeyboardFocus::panelWithKeys() const {
    Panel* p = const_cast<KeyboardFocus*>(this)->reachable();
    return p ? p->widget.data() : nullptr;
}

bool KeyboardFocus::allowed(const QWidget* w) {
    if (!w) return false;
    if (w->window() != &m_window) return true; // other windows keep their own focus
    if (!w->isVisibleTo(&m_window)) return false;
    const Panel* own = panelOf(w);
    if (reachable()) return own && !own->widget->isHidden();
    if (own) return false; // open, but cut off by compact mode
    if (!m_hooks.compact() || w == &m_window) return true;
    // Compact mode shrinks the window to the read-out: what lies outside it is cut off.
    return m_window.rect().contains(QRect(w->mapTo(&m_window, QPoint()), w->size()));
}

QWidget* KeyboardFocus::home() {
    if (Panel* p = reachable()) return allowed(p->last) ? p->last.data() : firstOf(*p);
    return allowed(m_calculatorFocus) ? m_calculatorFocus.data() : m_hooks.lcd();
}

void KeyboardFocus::applyMap() {
    if (!m_started) return;
    const Panel* p = reachable();
    m_map.setEnabled(!p || p->map == Map::On);
}

void KeyboardFocus::settle() {
    applyMap();
    if (!allowed(m_window.focusWidget())) home()->setFocus(Qt::OtherFocusReason);
}

void KeyboardFocus::bringBack(bool insist) { m_hooks.takeFocus(insist); }

void KeyboardFocus::focusChanged(QWidget*, QWidget* now) {
    if (!now || now->window() != &m_window) return;
    if (!allowed(now)) {
        home()->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (Panel* p = panelOf(now)) {
        p->last = now;
        p->used = ++m_clock;
    } else {
        m_calculatorFocus = now;
    }
    applyMap();
}

bool KeyboardFocus::panelKey(QWidget* focus, Panel& panel, const QKeyEvent* e) {
    if (bool forward; isTab(e, &forward)) {
        nextInPanel(panel.widget, focus, forward)->setFocus(Qt::TabFocusReason);
        return true;
    }
    switch (e->key()) {
    case Qt::Key_Escape: panel.widget->hide(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto* button = qobject_cast<QAbstractButton*>(focus)) {
            button->click();
            return true;
        }
        return false;
    default: return false;
    }
}

void KeyboardFocus::scheduleBack(bool always) {
    if (always) m_backAlways = true;
    if (m_backScheduled) return;
    m_backScheduled = true;
    QTimer::singleShot(0, this, [this] {
        const bool insistOnIt = m_backAlways;
        m_backScheduled = m_backAlways = false;
        if (!m_window.isVisible()) return;
        // Another window of the program shown with the keys (help, a second box) keeps them.
        QWindow* focused = QGuiApplication::focusWindow();
        if (!insistOnIt && focused && focused->isVisible()) return;
        bringBack();
    });
}

bool KeyboardFocus::leavesView(const QKeyEvent* key) {
    if (key->key() != Qt::Key_F6 && key->key() != Qt::Key_Escape) return false;
    if (key->type() == QEvent::KeyPress && !key->isAutoRepeat()) {
        leaveView();
        bringBack();
    }
    return true;
}

bool KeyboardFocus::calculatorKeyInView(QKeyEvent* key) {
    // The window manager may give the server's keyboard back to the calculator before the view
    // had it: what the user types there still means the view.
    if (leavesView(key)) return true;
    QWidget* inner = m_inView->focusWidget();
    if (!inner || !isTableKey(key)) return false;
    QKeyEvent passed(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                     static_cast<quint16>(key->count()));
    QCoreApplication::sendEvent(inner, &passed);
    return true;
}

bool KeyboardFocus::isView(const QWidget* window) const {
    for (const auto& v : m_views)
        if (v.window == window) return true;
    return false;
}

bool KeyboardFocus::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && isView(w->window())) return viewKey(watched, static_cast<QKeyEvent*>(event));
        QWidget* focus = QApplication::focusWidget();
        if (m_inView && focus && watched == focus && focus->window() == &m_window)
            return calculatorKeyInView(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::KeyPress && watched == focus) {
            const int k = static_cast<QKeyEvent*>(event)->key();
            if (k == Qt::Key_Tab || k == Qt::Key_Backtab) m_tabbed = true;
        }
        if (event->type() != QEvent::KeyPress || !focus || watched != focus ||
            focus->window() != &m_window)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F6 && enterView()) return true;
        // Compact mode: Tab goes round what the display shows (the display and the hand),
        // not into the keys cut off around it.
        if (bool forward; m_hooks.compact() && !reachable() && isTab(key, &forward)) {
            nextTabStop(focus, forward, [this](QWidget* stop) {
                return stop->window() == &m_window && allowed(stop);
            })->setFocus(Qt::TabFocusReason);
            return true;
        }
        Panel* p = panelOf(focus);
        return p && p == reachable() && panelKey(focus, *p, key);
    }
    case QEvent::Hide: {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w) return false;
        // A panel closed with the keys in it: they leave before Qt moves them to whatever
        // control follows in the window.
        for (const Panel& p : m_panels)
            if (p.widget == w && w->isHidden()) settle();
        if (w == m_inView) leaveView();
        const Qt::WindowType type = w->windowType();
        if (w->isWindow() && w != &m_window && (type == Qt::Window || type == Qt::Dialog))
            scheduleBack(false);
        return false;
    }
    case QEvent::MouseButtonPress: {
        // A click on the calculator while the keys are in the view takes them out of it.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == &m_window) leaveView();
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && isView(w->window())) {
            leaveView();
            scheduleBack(true);
        }
        return false;
    }
    default: return false;
    }
}

} // namespace tessaro
