/*
 * Tells screen readers what the calculator's own controls are, what they say and what can be done
 * with them. installAccessibility registers one factory with Qt, which wraps a key, the LCD or the
 * base switch in an interface when one is asked for. The interfaces keep no copy of the display:
 * they read the calculator through the main window at each query, and the key and the switch act
 * by pressing keys on that window. In the other direction announceLcdChange sends events for a
 * changed display, but stays silent until the factory has been asked for the LCD.
 */
#include "desktop/Accessibility.h"

#include "desktop/Controls.h"
#include "desktop/MainWindow.h"
#include "engine/CalcState.h"
#include "engine/KeyTable.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStringList>

namespace tessaro {
namespace {

QString u8(const std::string& s) { return QString::fromStdString(s); }

// Null when the widget's top-level window is not a MainWindow.
MainWindow* windowOf(QWidget* w) { return qobject_cast<MainWindow*>(w->window()); }

class KeyAccessible : public QAccessibleWidget {
public:
    explicit KeyAccessible(KeyWidget* key) : QAccessibleWidget(key, QAccessible::Button) {}
    // The cast holds because the constructor accepts nothing but a KeyWidget.
    KeyWidget* key() const { return static_cast<KeyWidget*>(widget()); }

    QString text(QAccessible::Text t) const override {
        const KeyDef& def = keyDef(key()->id());
        if (t == QAccessible::Name) return u8(spokenName(def));
        if (t == QAccessible::Description) {
            const QString hint = QString::fromUtf8(def.hint);
            // The description is what follows the first carriage return, with later ones turned
            // into spaces: "A\rB\rC" gives "B C". A hint without one gives an empty description.
            return hint.contains('\r') ? hint.section('\r', 1).replace('\r', ' ') : QString();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // Reported whatever the widget itself says about focus.
        s.focusable = true;
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action != pressAction()) return;
        if (MainWindow* w = windowOf(key())) {
            // Press and release go through the window, not the engine, because its versions also
            // bring the screen up to date.
            w->pressKey(key()->id(), MouseButton::Left);
            w->releaseKey(key()->id(), MouseButton::Left);
        }
    }
};

class LcdAccessible : public QAccessibleWidget {
public:
    explicit LcdAccessible(LcdWidget* lcd) : QAccessibleWidget(lcd, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        MainWindow* w = windowOf(widget());
        if (!w) return {};
        const Screen& screen = w->calculator().screen();
        // Name and value are the same text, so a reader that asks for either gets the number.
        if (t == QAccessible::Name || t == QAccessible::Value) return readableLcd(screen.lcd);
        if (t == QAccessible::Description) return indicatorWords(screen.indicators);
        return QAccessibleWidget::text(t);
    }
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
        MainWindow* w = windowOf(widget());
        if (!w) return;
        // Dec, Hex, Oct, Bin round the dial.
        static constexpr NumberBase kOrder[] = {NumberBase::Dec, NumberBase::Oct, NumberBase::Bin,
                                                NumberBase::Hex};
        const NumberBase now = w->calculator().state().numberBase;
        int at = 0;
        // The search has no end test: it relies on the array holding every NumberBase, so a new
        // base has to be added here too.
        while (kOrder[at] != now)
            ++at;
        // Three steps forward in a ring of four are one step back, without a negative index: from
        // Dec, (0 + 3) % 4 = 3 is Hex. Anything other than the decrease action steps forward.
        const int step = action == decreaseAction() ? 3 : 1;
        // The switch is worked by where it is pressed, so the wanted base is turned into a point
        // on it.
        const KeyPoint p = baseSwitchPoint(kOrder[(at + step) % 4]);
        w->pressKey(KeyId::Image5, MouseButton::Left, QPoint(p.x, p.y));
        w->releaseKey(KeyId::Image5, MouseButton::Left);
        // Built after the press, so the text it carries is read from the new base.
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

// A null result leaves the object to Qt's other factories; an interface that is returned belongs
// to Qt from then on.
QAccessibleInterface* factory(const QString&, QObject* object) {
    if (auto* k = qobject_cast<KeyWidget*>(object)) return new KeyAccessible(k);
    if (auto* l = qobject_cast<LcdWidget*>(object)) {
        lcdAsked = true;
        return new LcdAccessible(l);
    }
    if (auto* s = qobject_cast<SwitchWidget*>(object)) return new SwitchAccessible(s);
    return nullptr;
}

} // namespace

void installAccessibility() {
    // Later calls do nothing, so the factory is registered once.
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(factory);
}

// Turns the display into something fit to be spoken: the error pattern becomes a word, and a point
// at the very end is dropped, so "15." is read as "15" while "1.5" stays as it is.
QString readableLcd(const std::string& lcd) {
    if (lcd == kErrorPattern) return QString::fromUtf8("错误");
    QString text = QString::fromStdString(lcd);
    if (text.endsWith('.')) text.chop(1);
    return text;
}

QString indicatorWords(const Indicators& i) {
    // The words come out in the order of this table, whatever order the indicators were lit in;
    // with none lit the result is empty.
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

// The widget must stand in a MainWindow, as the window found from it is used without a test.
void announceLcdChange(QWidget* lcd, bool indicatorsChanged) {
    // Asking whether accessibility is active starts Qt's bridge to the session bus, which costs
    // milliseconds at start-up: only once a screen reader has looked at the LCD.
    if (!lcdAsked || !QAccessible::isActive()) return;
    // LcdAccessible gives the number as both name and value, so a change is announced as both.
    QAccessibleEvent name(lcd, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
    QAccessibleValueChangeEvent value(lcd, readableLcd(windowOf(lcd)->calculator().screen().lcd));
    QAccessible::updateAccessibility(&value);
    if (indicatorsChanged) {
        QAccessibleEvent description(lcd, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&description);
    }
}

} // namespace tessaro
