#include "desktop/window/Accessibility.h"

#include "desktop/window/Controls.h"
#include "desktop/window/MainWindow.h"
#include "engine/CalcState.h"
#include "engine/KeyTable.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStringList>
#include <optional>
#include <utility>

namespace tessaro {
namespace {

QString u8(const std::string& s) { return QString::fromStdString(s); }

MainWindow* windowOf(QWidget* w) { return qobject_cast<MainWindow*>(w->window()); }

class KeyAccessible : public QAccessibleWidget {
public:
    explicit KeyAccessible(KeyWidget* key)
        : QAccessibleWidget(key,
                            isToggle(key->id()) ? QAccessible::CheckBox : QAccessible::Button) {}
    KeyWidget* key() const { return static_cast<KeyWidget*>(widget()); }
    static bool isToggle(KeyId id) { return id == KeyId::voice || id == KeyId::jd_hd; }
    bool isToggle() const { return isToggle(key()->id()); }

    QString text(QAccessible::Text t) const override {
        const KeyDef& def = keyDef(key()->id());
        if (t == QAccessible::Name) return u8(spokenName(def));
        if (t == QAccessible::Description) {
            const QString hint = QString::fromUtf8(def.hint);
            QString more =
                hint.contains('\r') ? hint.section('\r', 1).replace('\r', ' ') : QString();
            if (answers(def, MouseButton::Right))
                more += QString::fromUtf8(more.isEmpty() ? "" : "，") +
                        QString::fromUtf8("Shift+空格为右键功能");
            return more;
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = true;
        // The two switches say where they stand: voice on, degrees.
        if (MainWindow* w = windowOf(key()); w && isToggle()) {
            const CalcState& state = w->calculator().state();
            s.checkable = true;
            s.checked = key()->id() == KeyId::voice ? state.voiceOn : state.angleUnit;
        }
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action != pressAction()) return;
        if (MainWindow* w = windowOf(key())) {
            w->pressKey(key()->id(), MouseButton::Left);
            w->releaseKey(key()->id(), MouseButton::Left);
        }
    }
};

// A read-only text in the Tab ring whose name and text are the number shown, its indicators the
// description. The hand on it is a control of its own, not part of the text.
class LcdAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LcdAccessible(LcdWidget* lcd) : QAccessibleWidget(lcd, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        MainWindow* w = windowOf(widget());
        if (!w) return {};
        const Screen& screen = w->calculator().screen();
        if (t == QAccessible::Name || t == QAccessible::Value) return readableLcd(screen.lcd);
        if (t == QAccessible::Description) {
            const QString words = indicatorWords(screen.indicators);
            return words + QString::fromUtf8(words.isEmpty() ? "" : "，") +
                   QString::fromUtf8("空格键切换紧凑模式");
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.focusable = true;
        return s;
    }
    // Its one child is the hand, which the text interface leaves out.
    int childCount() const override { return hand() ? 1 : 0; }
    QAccessibleInterface* child(int i) const override {
        return i == 0 && hand() ? QAccessible::queryAccessibleInterface(hand()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        return c && hand() && c->object() == hand() ? 0 : -1;
    }

    // The text interface: the number, read only, the caret at its start.
    QString text(int start, int end) const override { return shown().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(shown().size()); }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return 0; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    QString shown() const { return text(QAccessible::Value); }
    HandControl* hand() const {
        return widget()->findChild<HandControl*>(QString(), Qt::FindDirectChildrenOnly);
    }
};

// Says the number shown when the LCD does not have the focus (a key pressed with Space, a panel,
// a grab), or a word about what just opened: a notification that shows, which Orca reads
// wherever the focus is.
class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return widget()->property(kSpoken).toString();
        return QAccessibleWidget::text(t);
    }
    static constexpr const char* kSpoken = "spoken";
};

// The announcer's parent: Orca says "notification" before what a notification says, except
// inside a status bar.
class StatusAccessible : public QAccessibleWidget {
public:
    explicit StatusAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::StatusBar) {}
};

// The hand on the LCD: Space, Enter or the press action grabs as a click does.
class HandAccessible : public QAccessibleWidget {
public:
    explicit HandAccessible(HandControl* h) : QAccessibleWidget(h, QAccessible::Button) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return widget()->toolTip();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction()) static_cast<HandControl*>(widget())->activate();
    }
};

// The panels over the keypad are parts of the window, not windows: a frame without the active
// state makes Orca ignore the focus inside them.
class PanelAccessible : public QAccessibleWidget {
public:
    explicit PanelAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Pane) {}
};

// The base switch: its value is the base; pressing it (or "increase"/"decrease") turns it on.
class SwitchAccessible : public QAccessibleWidget {
public:
    explicit SwitchAccessible(SwitchWidget* s) : QAccessibleWidget(s, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        MainWindow* w = windowOf(widget());
        if (t == QAccessible::Name) return u8(spokenName(keyDef(KeyId::Image5)));
        if (t == QAccessible::Value && w) return baseName(w->calculator().state().numberBase);
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        return {pressAction(), increaseAction(), decreaseAction()};
    }
    void doAction(const QString& action) override {
        static_cast<SwitchWidget*>(widget())->turn(action != decreaseAction());
        QAccessibleValueChangeEvent changed(widget(), text(QAccessible::Value));
        QAccessible::updateAccessibility(&changed);
    }

private:
    static QString baseName(NumberBase b) {
        switch (b) {
        case NumberBase::Hex: return QString::fromUtf8("十六进制");
        case NumberBase::Oct: return QString::fromUtf8("八进制");
        case NumberBase::Bin: return QString::fromUtf8("二进制");
        case NumberBase::Dec: break;
        }
        return QString::fromUtf8("十进制");
    }
};

// Set once something asked for the LCD: until then nobody listens to its changes.
bool lcdAsked = false;
// While a key typed on the keyboard works, the one it is (Orca has said its name already).
std::optional<KeyId> typedKey;
// The number last shown, to tell a change from a lit indicator.
QString lastShown;

constexpr const char* kAnnouncer = "lcd_announcer";
constexpr const char* kStatus = "lcd_status";

QAccessibleInterface* factory(const QString&, QObject* object) {
    if (auto* k = qobject_cast<KeyWidget*>(object)) return new KeyAccessible(k);
    if (auto* l = qobject_cast<LcdWidget*>(object)) {
        lcdAsked = true;
        return new LcdAccessible(l);
    }
    if (auto* s = qobject_cast<SwitchWidget*>(object)) return new SwitchAccessible(s);
    if (auto* h = qobject_cast<HandControl*>(object)) return new HandAccessible(h);
    auto* w = qobject_cast<QWidget*>(object);
    if (!w || !qobject_cast<MainWindow*>(w->window())) return nullptr;
    if (w->objectName() == kAnnouncer) return new AnnouncerAccessible(w);
    if (w->objectName() == kStatus) return new StatusAccessible(w);
    if (!qobject_cast<MainWindow*>(w->parentWidget())) return nullptr;
    for (const char* panel : {"bds_js", "grsds_panel", "Panel1"})
        if (w->objectName() == panel) return new PanelAccessible(w);
    return nullptr;
}

} // namespace

void installAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(factory);
}

QString readableLcd(const std::string& lcd) {
    if (lcd == kErrorPattern) return QString::fromUtf8("错误");
    QString text = QString::fromStdString(lcd);
    if (text.endsWith('.')) text.chop(1);
    return text;
}

QString indicatorWords(const Indicators& i) {
    static const struct {
        bool Indicators::*shown;
        const char* word;
    } kWords[] = {
        {&Indicators::sound_on, "语音开"}, {&Indicators::mem_on, "存储"},
        {&Indicators::error_on, "溢出"},   {&Indicators::angle_jd, "角度"},
        {&Indicators::angle_hd, "弧度"},   {&Indicators::add_on, "加"},
        {&Indicators::sub_on, "减"},       {&Indicators::sum_on, "乘"},
        {&Indicators::div_on, "除"},
    };
    QStringList words;
    for (const auto& w : kWords)
        if (i.*w.shown) words << QString::fromUtf8(w.word);
    return words.join(QString::fromUtf8("，"));
}

void announceLcdChange(QWidget* lcd, bool) {
    // Asking whether accessibility is active starts Qt's bridge to the session bus, which costs
    // milliseconds at start-up: only once a screen reader has looked at the LCD.
    if (!lcdAsked || !QAccessible::isActive()) return;
    const QString shown = readableLcd(windowOf(lcd)->calculator().screen().lcd);
    const bool changed = shown != std::exchange(lastShown, shown);
    QAccessibleValueChangeEvent value(lcd, shown);
    QAccessible::updateAccessibility(&value);
    if (typedKey) {
        // Orca has said the typed digit as the key went down: once is enough. An operator
        // typed lights its indicator over the same number: its name said is enough too. A
        // result is always said.
        if (*typedKey <= KeyId::kp) return; // the digits, A to F and the point
        if (!changed && *typedKey != KeyId::kdy) return;
    }
    announce(lcd, shown);
}

void announce(QWidget* near, const QString& text) {
    if (text.isEmpty() || !lcdAsked || !QAccessible::isActive()) return;
    // Qt sends a name or description change with the object where the new text belongs, and
    // Orca fails on it; a notification that shows is read wherever the focus is.
    QWidget* window = near->window();
    auto* announcer = window->findChild<QWidget*>(kAnnouncer);
    if (!announcer) {
        auto* status = new QWidget(window);
        status->setObjectName(kStatus);
        status->setGeometry(0, 0, 1, 1);
        status->hide();
        announcer = new QWidget(status);
        announcer->setObjectName(kAnnouncer);
    }
    announcer->setProperty(AnnouncerAccessible::kSpoken, text);
    QAccessibleEvent shown(announcer, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

TypedKeyEcho::TypedKeyEcho(KeyId key) : m_was(typedKey) { typedKey = key; }
TypedKeyEcho::~TypedKeyEcho() { typedKey = m_was; }

} // namespace tessaro
