/*
 * Turns a computed text into what the calculator shows: the stored result, the tape line, the LCD,
 * the hint and the unit table, and after an equals the text for the window beneath. qel_play runs
 * the whole refresh on state and screen objects shared with the engine. Its order matters: the
 * tape is rebuilt before the output that quotes it, and the result is stored before the unit table
 * is refilled.
 */
#include "presentation/DisplayRefresh.h"

#include "engine/Bases.h"
#include "engine/NumberText.h"

namespace tessaro {
namespace {

bool hasExponent(const std::string& t) { return t.find('E') != std::string::npos; }

// The decimal places setting: "-1" shows values as computed; a text that is not a whole
// number counts as 0, and any whole number, however large, is held to 0..15.
std::optional<int> decimalPlaces(const std::string& setting) {
    if (setting == "-1") return std::nullopt;
    return static_cast<int>(clampedWholeNumber(setting, 0, 15).value_or(0));
}

} // namespace

// Other bases, exponent forms and texts that are not numbers pass through unchanged. With the
// setting "2", "3.14159" is rounded to 3.14.
std::string DisplayRefresh::roundToDecimalPlaces(const std::string& shown) const {
    auto places = decimalPlaces(m_settings.Device_point);
    if (!places || m_state.numberBase != NumberBase::Dec || hasExponent(shown)) return shown;
    auto v = readNumber(shown);
    if (!v) return shown;
    return formatGeneral15(roundDecimals(*v, *places));
}

void DisplayRefresh::rebuildTape() {
    CalcState& s = m_state;
    // A tape goes on only if it ends in an operator; otherwise it starts again from kTapePrefix.
    if (s.tapeText.empty() ||
        std::string_view("*+-/").find(s.tapeText.back()) == std::string_view::npos)
        s.tapeText = kTapePrefix;
    if (!s.entryText.empty()) {
        // An entry that is empty or does not convert leaves the former operand on the tape.
        if (auto dec = toDecimal(s.entryBase, s.entryText)) s.tapeOperandText = *dec;
    }
    // The divide-by-zero message is not overwritten. A grab keeps the line for one refresh only,
    // as the flag is cleared just after.
    if (m_screen.show_gs != kDivByZeroMessage && !s.grabInProgress)
        m_screen.show_gs = s.tapeText + s.tapeOperandText + " ";
    s.grabInProgress = false;
}

// Words and amounts come from `text`, the value before rounding to the decimal places setting;
// `shown` serves the AsShown form. An empty return, also given when a words port is not set, makes
// qel_play send nothing.
std::string DisplayRefresh::outputForm(const std::string& text, const std::string& shown) const {
    if (m_form == OutputForm::AsShown) return shown;
    // A failed calculation has no amount and no words: nothing is typed rather than a
    // made-up ￥0.00 or 人民币零圆整.
    auto v = readNumber(text);
    if (!v) return "";
    switch (m_form) {
    case OutputForm::ChineseNumerals: return m_ports.numeralWords ? m_ports.numeralWords(text) : "";
    case OutputForm::RmbInWords: return m_ports.amountWords ? m_ports.amountWords(text) : "";
    case OutputForm::RmbInDigits: return "￥" + formatTwoDecimals(*v);
    case OutputForm::AsShown: break;
    }
    return shown;
}

void DisplayRefresh::draw(const std::string& shown, size_t count) {
    m_screen.lcd = shown.substr(0, count);
    // Only the characters that fit are looked at, so a point that was cut off does not count.
    // pointEntered is set here but not cleared; qel_play clears negativeShown before each draw.
    for (char ch : m_screen.lcd) {
        if (ch == '.' && m_state.entryText != "0") m_state.pointEntered = true;
        if (ch == '-') m_state.negativeShown = true;
    }
    if (m_ports.drawn) m_ports.drawn();
}

void DisplayRefresh::qel_play(std::string text) {
    CalcState& s = m_state;
    const bool decimal = s.numberBase == NumberBase::Dec;
    s.enterSkipped = false;
    std::string shown = roundToDecimalPlaces(text);
    // Stored before the formatting below, so resultText keeps the rounded text while `shown` may
    // still change.
    s.resultText = shown;
    rebuildTape();

    if (m_settings.Device_1000 && decimal && !hasExponent(shown)) {
        if (auto v = readNumber(shown)) {
            shown = formatFixed(*v, 15, true);
            if (shown.empty() || shown == "0") shown = "0.";
        }
    }
    Indicators& ind = m_screen.indicators;
    ind.error_on = false;
    ind.hideOperators();
    s.negativeShown = false;
    size_t length = shown.size();

    // Comes before the output: with Device_input_clip also on, the output text is set later and
    // replaces this one.
    if (m_settings.Device_input_autoclip && m_ports.setClipboard) m_ports.setClipboard(shown);

    if (m_settings.autoOutputOn() && s.equalsInProgress && !text.empty() && text != "0.") {
        std::string output = outputForm(text, shown);
        if (!output.empty()) {
            // With "12+5 " after the prefix on the tape and "17" as output, the text sent is
            // "12+5=17".
            if (m_settings.Device_input_bds) {
                // The formula is the tape line as this refresh has just rebuilt it.
                std::string formula = m_screen.show_gs;
                const std::string prefix = kTapePrefix;
                if (formula.rfind(prefix, 0) == 0) formula.erase(0, prefix.size());
                if (!formula.empty() && formula.back() == ' ') formula.pop_back();
                output = formula + "=" + output;
            }
            if (m_settings.Device_input_clip && m_ports.setClipboard) m_ports.setClipboard(output);
            if (m_ports.findwindows) m_ports.findwindows(output);
        }
    }

    // Only the LCD is cut to kLcdCells; the clipboard and the output above were given the text at
    // full length.
    if (length > kLcdCells) {
        ind.error_on = true;
        length = kLcdCells;
    }
    draw(shown, length);

    // Made from the unrounded text, so the hint can carry digits that rounding or the LCD's width
    // left out.
    if (decimal)
        m_screen.hint = formatFixed(readNumberOr0(text), 22, true);
    else
        m_screen.hint = text;

    if (m_ports.geths)
        for (int column = 0; column <= 10; ++column)
            m_ports.geths(column);
}

} // namespace tessaro
