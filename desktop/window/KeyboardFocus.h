#pragma once
// Where the next typed key goes. Every window, panel and box of the program follows this one
// rule, and focus is decided nowhere else:
//
//  1. A panel of the calculator window (formula, income tax, settings, the constants table)
//     has the keys from its opening on, while it is open and can be seen (compact mode hides
//     the panels): its first box when it opens, then the control of it the user last went to.
//     Of several, the one the user opened or went into last.
//  2. With no such panel, the keys work the calculator: the control the user moved to with Tab,
//     or the LCD (Enter is Equals there, and a screen reader reads the number). In compact mode
//     Tab goes round what is left of the window: the LCD and its hand.
//  3. Nothing else keeps them. A click on the calculator beside a panel, on a panel's button or
//     on a box that cannot be typed into, on the unit window or the constants table leaves them
//     where 1 and 2 say; a panel closed (by its button, by Esc or by a click on the body), a
//     message box or the help window closed, compact mode switched: each gives them back there,
//     also to the X server when the window manager gives them to nobody.
//  4. Inside a panel, Tab and Shift+Tab go round its own controls, Esc closes it, Enter on its
//     focused button presses that button.
//  5. F6 takes the keys into the open unit window (its table), for a user without a mouse; there
//     the keys that move and pick in the table stay, the others work the calculator as in 1 and
//     2. F6 or Esc, a click on it or its closing give them back.
//
// The calculator's keyboard map (key preview) is on unless rule 1 gives the keys to a panel
// with boxes of its own; the settings panel and the constants table keep the map on.
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QKeyEvent;
class QWidget;

namespace tessaro {

class KeyboardInput;

// What the rule needs of the calculator window beyond the widget itself.
struct FocusWindowHooks {
    std::function<bool()> compact;      // compact mode is on: the panels are cut off
    std::function<void()> leaveCompact; // a panel opened in compact mode ends it
    std::function<QWidget*()> lcd;      // where the keys are when nothing else has them
    // Asks the X server for the keyboard; insisting, even when the window manager holds back.
    std::function<void(bool insist)> takeFocus;
};

class KeyboardFocus : public QObject {
    Q_OBJECT
public:
    enum class Map { Off, On }; // the keyboard map while the panel has the keys

    KeyboardFocus(QWidget& window, FocusWindowHooks hooks, KeyboardInput& map);
    ~KeyboardFocus() override;

    // A panel of the calculator window that takes the keys while open, into `first` at opening
    // (null: the first control Tab reaches in it).
    void addPanel(QWidget* panel, QWidget* first, Map map);
    // A window of the calculator's own that a click never leaves the keys in (the unit window);
    // F6 takes them into `inner`.
    void addView(QWidget* window, QWidget* inner);
    // The panel was just shown: the keys go into its first box.
    void panelOpened(QWidget* panel);
    // The window shows for the first time: the keyboard map may work from now on.
    void start();

    // Puts the keys where the rule says, inside the program.
    void settle();
    // The same, and the window asks the X server for the keyboard too.
    void bringBack(bool insist = true);
    // The panel that has the keys now, if any.
    QWidget* panelWithKeys() const;
    // The user has moved with Tab: focus frames are worth showing.
    bool tabbed() const { return m_tabbed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Panel {
        QPointer<QWidget> widget;
        QPointer<QWidget> first;
        QPointer<QWidget> last; // where the user went in it
        Map map;
        unsigned long long used = 0; // when opened or gone into, to order them
    };
    Panel* panelOf(const QWidget* w);
    // Its first box, or else the first control Tab reaches in it.
    static QWidget* firstOf(Panel& p);
    Panel* reachable(); // the panel of rule 1
    bool allowed(const QWidget* w);
    QWidget* home();
    void applyMap();
    void focusChanged(QWidget* old, QWidget* now);
    bool panelKey(QWidget* focus, Panel& panel, const QKeyEvent* e);
    // Asks for the keyboard once the events at hand are done; `always` after a click on a view,
    // else only when no window of the program has it.
    void scheduleBack(bool always);
    bool isView(const QWidget* window) const;
    // Rule 5: into the open view, and out of it.
    bool enterView();
    void leaveView();
    bool viewKey(QObject* watched, QKeyEvent* key);
    bool leavesView(const QKeyEvent* key); // F6 or Esc
    bool calculatorKeyInView(QKeyEvent* key);

    QWidget& m_window;
    FocusWindowHooks m_hooks;
    KeyboardInput& m_map;
    std::vector<Panel> m_panels;
    struct View {
        QPointer<QWidget> window, inner;
    };
    std::vector<View> m_views;
    QPointer<QWidget> m_inView;          // the view F6 took the keys into
    int m_viewRetries = 0;               // times it takes them back from the window manager
    QPointer<QWidget> m_calculatorFocus; // where the keys were on the calculator itself
    unsigned long long m_clock = 0;
    bool m_started = false;
    bool m_tabbed = false;
    bool m_backScheduled = false;
    bool m_backAlways = false;
};

} // namespace tessaro
