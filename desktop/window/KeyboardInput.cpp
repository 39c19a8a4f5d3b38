#include "desktop/window/KeyboardInput.h"

#include "desktop/voice/VoiceTrace.h"
#include "desktop/window/Accessibility.h"
#include "desktop/window/Controls.h"
#include "desktop/window/KeyboardMap.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace tessaro {

bool isTableKey(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: return true;
    default: return false;
    }
}

KeyboardInput::KeyboardInput(QWidget* window, const Calculator& calc, const Settings& settings,
                             KeyboardActions actions)
    : QObject(window), m_window(window), m_calc(calc), m_settings(settings),
      m_actions(std::move(actions)) {
    qApp->installEventFilter(this);
}

KeyboardInput::~KeyboardInput() { qApp->removeEventFilter(this); }

bool KeyboardInput::eventFilter(QObject* watched, QEvent* event) {
    if (!m_enabled || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != m_window) return false;
    // A key event travels up from the focused widget; the map acts once, at its first stop. The
    // window's own focus: a key the unit window passes on arrives while that window is active.
    QWidget* focus = m_window->focusWidget();
    if (focus ? w != focus : w != m_window) return false;
    // Space and Enter belong to a key that has the focus: they press it.
    auto* key = static_cast<QKeyEvent*>(event);
    if (qobject_cast<KeyWidget*>(focus) && KeyWidget::isPressKey(key)) return false;
    // So do the keys of a table with the focus (the constants table).
    if (qobject_cast<QAbstractItemView*>(focus) && isTableKey(key)) return false;
    handle(key, event->type() == QEvent::KeyPress);
    return false; // the focused control still receives the key
}

void KeyboardInput::handle(QKeyEvent* e, bool down) {
    if (down) voiceTrace("key", long(e->timestamp()));
    // The keyboard's way to the pop-up menu, which the mouse opens on the LCD.
    const bool menuKey = e->key() == Qt::Key_Menu ||
                         (e->key() == Qt::Key_F10 && e->modifiers() == Qt::ShiftModifier);
    if (menuKey) {
        if (down && !e->isAutoRepeat()) m_actions.menu();
        return;
    }
    const int v = virtualKey(e);
    if (v == 0) return;
    // A release counts only after a press this window had: Esc that closed the pop-up menu
    // must not close the calculator on its way up.
    if (down)
        m_keysDown.insert(v);
    else if (!m_keysDown.remove(v))
        return;
    if (down && ctrlAlone(e)) {
        auto key = ctrlMemoryKey(v);
        if (!key || (*key == KeyId::mc && m_calc.state().grabInProgress)) return;
        m_actions.press(*key, MouseButton::Left);
        QTimer::singleShot(100, this,
                           [this, k = *key] { m_actions.release(k, MouseButton::Left); });
        return;
    }
    if (v == vk::Escape) {
        const bool clears = m_settings.Device_ESC_zero == "1";
        if (clears)
            (down ? m_actions.press : m_actions.release)(KeyId::c, MouseButton::Left);
        else if (!down)
            m_actions.close();
        return;
    }
    if (v == vk::F1) {
        if (down) m_actions.help();
        return;
    }
    auto mapped = plainKey(v, m_calc.state().numberBase == NumberBase::Hex);
    if (!mapped) return;
    TypedKeyEcho echo(mapped->key);
    (down ? m_actions.press : m_actions.release)(mapped->key, mapped->button);
}

} // namespace tessaro
