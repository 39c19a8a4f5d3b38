#pragma once
// The calculator's keyboard (key preview): an application event filter that turns the keys
// typed in the calculator window into presses of its keys, through the keyboard map.
#include "engine/Calculator.h"

#include <QObject>
#include <QSet>
#include <functional>

class QKeyEvent;

namespace tessaro {

struct KeyboardActions {
    std::function<void(KeyId, MouseButton)> press;
    std::function<void(KeyId, MouseButton)> release;
    std::function<void()> help;
    std::function<void()> close; // Esc when it closes the program
    std::function<void()> menu;  // the Menu key or Shift+F10: the pop-up menu
};

// The keys that move in a table and pick a cell: a table with the focus keeps them.
bool isTableKey(const QKeyEvent* e);

class KeyboardInput : public QObject {
    Q_OBJECT
public:
    KeyboardInput(QWidget* window, const Calculator& calc, const Settings& settings,
                  KeyboardActions actions);
    ~KeyboardInput() override;
    // Off while a panel with boxes of its own takes the keys, and until the window first shows.
    void setEnabled(bool on) { m_enabled = on; }
    bool enabled() const { return m_enabled; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handle(QKeyEvent* e, bool down);

    QWidget* m_window;
    const Calculator& m_calc;
    const Settings& m_settings;
    KeyboardActions m_actions;
    bool m_enabled = false;
    QSet<int> m_keysDown;
};

} // namespace tessaro
