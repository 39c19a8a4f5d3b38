#pragma once
// What a screen reader sees of the calculator: every key a push button named as a person
// calls it, the LCD a text that reads as the number shown, the base switch a control whose value
// is the base. The interfaces are made only when an assistive technology asks, so a start-up
// without a screen reader pays nothing.
#include <QString>
#include <optional>
#include <string>

class QWidget;

namespace tessaro {

struct Indicators;
enum class KeyId : int;

// Registers the factory of the calculator's accessible controls (cheap: no bridge starts).
void installAccessibility();

// The LCD text as a person reads it: "0." is 0, "......" is 错误.
QString readableLcd(const std::string& lcd);
// The shown indicators in words, for the LCD's description.
QString indicatorWords(const Indicators& indicators);

// Tells a running screen reader that the LCD shows something new.
void announceLcdChange(QWidget* lcd, bool indicatorsChanged);
// Has a running screen reader say `text` once, wherever the focus is (`near`: any widget of the
// calculator's window).
void announce(QWidget* near, const QString& text);

// While one lives, the LCD changes by a key typed on the keyboard, whose name the screen reader
// has said already: a typed digit is not said again, nor the same number under an operator's
// indicator; a result is.
class TypedKeyEcho {
public:
    explicit TypedKeyEcho(KeyId key);
    ~TypedKeyEcho();
    TypedKeyEcho(const TypedKeyEcho&) = delete;
    TypedKeyEcho& operator=(const TypedKeyEcho&) = delete;

private:
    std::optional<KeyId> m_was;
};

} // namespace tessaro
