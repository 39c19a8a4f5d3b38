// The keys that build the operand being keyed in, and the clear keys.
#include "engine/Calculator.h"
#include "engine/NumberText.h"

#include <cmath>

namespace tessaro {
namespace {

// The limits count characters rather than digits, a minus sign and the point included:
// "-1234567890.12" has 14 and takes no further digit.
constexpr size_t kMaxEntry = 14;
constexpr size_t kMaxGroupedEntry = 11;

int radixOf(NumberBase b) {
    switch (b) {
    case NumberBase::Hex: return 16;
    case NumberBase::Oct: return 8;
    case NumberBase::Bin: return 2;
    case NumberBase::Dec: break;
    }
    return 10;
}

bool isZeroOperand(const std::string& t) { return t.empty() || t == "0" || t == "0."; }

} // namespace

// The digit goes onto the end of the entry text, and the value is then read afresh from the whole
// text so that both agree. At 14 characters the digit is dropped but newCalculationStep still
// runs; the return for the grouped limit skips it.
void Calculator::digitKey(const KeyPress& p) {
    CalcState& s = m_state;
    const int d = static_cast<int>(p.id) - static_cast<int>(KeyId::k0);
    // With separators the LCD needs room for the commas.
    if (m_settings.Device_1000 && s.numberBase == NumberBase::Dec &&
        s.entryText.size() >= kMaxGroupedEntry)
        return;
    if (d >= radixOf(s.numberBase)) return;
    if (d == 0 && s.entryText == "0") return;
    if (s.entryText.size() < kMaxEntry) {
        // The first nonzero digit replaces a lone zero, so 0 then 5 gives "5", while "0." is a
        // different text and becomes "0.5".
        if (d != 0 && s.entryText == "0") s.entryText.clear();
        s.entryText += static_cast<char>('0' + d);
        s.currentValue = entryValue();
        qel_play(s.entryText);
        speak(std::string(1, static_cast<char>('0' + d)));
    }
    newCalculationStep();
}

void Calculator::hexDigitKey(const KeyPress& p) {
    CalcState& s = m_state;
    if (s.numberBase != NumberBase::Hex) return;
    if (s.entryText.size() < kMaxEntry) {
        if (s.entryText == "0") s.entryText.clear();
        // The letter comes from the distance to ka, so the ids from ka on must follow one another
        // in letter order.
        s.entryText +=
            static_cast<char>('A' + (static_cast<int>(p.id) - static_cast<int>(KeyId::ka)));
        s.currentValue = entryValue();
        qel_play(s.entryText);
    }
    newCalculationStep();
}

void Calculator::pointKey(const KeyPress&) {
    CalcState& s = m_state;
    if (m_settings.Device_1000 && s.numberBase == NumberBase::Dec &&
        s.entryText.size() >= kMaxGroupedEntry)
        return;
    // A second point is refused by the flag, not by a search of the text, so code that removes the
    // point must clear pointEntered too.
    if (s.numberBase != NumberBase::Dec || s.entryText == "-" || s.pointEntered) return;
    s.entryText = s.entryText.empty() ? "0." : s.entryText + ".";
    s.pointEntered = true;
    s.currentValue = entryValue();
    qel_play(s.entryText);
    speak(".");
    newCalculationStep();
}

// The entry is handled first; the held operand gets its turn only when no entry text is left.
// negativeShown decides between adding and removing the sign.
void Calculator::signKey(const KeyPress&) {
    CalcState& s = m_state;
    if (s.numberBase != NumberBase::Dec) return;
    // Negating keeps zero a plain zero.
    auto negated = [](long double v) { return v == 0 ? 0.0L : -v; };
    const bool entryHasNumber = !s.entryText.empty() && s.entryText != "0";
    if (entryHasNumber && !s.negativeShown && s.entryText[0] != '-') {
        s.entryText.insert(0, "-");
        s.currentValue = negated(s.currentValue);
        s.negativeShown = true;
        qel_play(s.entryText);
        speak("-");
        newCalculationStep();
    } else if (entryHasNumber && s.negativeShown) {
        // Only a minus sign is taken away: the flag may stem from a result shown earlier.
        if (s.entryText[0] == '-') s.entryText.erase(0, 1);
        // The absolute value is used instead of a negation because the value may already be
        // positive when the flag is a leftover.
        s.currentValue = std::fabs(s.currentValue);
        s.negativeShown = false;
        qel_play(s.entryText);
    }
    // Past this line the operand is not empty, so its first character can be read. An entry of "0"
    // also ends here.
    if (!s.entryText.empty() || isZeroOperand(s.operandText)) return;
    // While an operation is pending, no minus sign is added to the operand, though one can still
    // be taken away.
    const bool operationPending = s.pendingOp >= PendingOp::Add && s.pendingOp <= PendingOp::Xor;
    if (!operationPending && !s.negativeShown && s.operandText[0] != '-') {
        s.operandText.insert(0, "-");
        s.currentValue = negated(s.currentValue);
        s.negativeShown = true;
        qel_play(s.operandText);
        speak("-");
    } else if (s.negativeShown) {
        if (s.operandText[0] == '-') s.operandText.erase(0, 1);
        s.currentValue = std::fabs(s.currentValue);
        s.negativeShown = false;
        qel_play(s.operandText);
    }
}

void Calculator::backspaceKey(const KeyPress&) {
    CalcState& s = m_state;
    if (s.entryText.empty()) return;
    // A two-character entry with a sign would leave a lone "-": it becomes "0" instead.
    if (s.entryText.size() == 2 && s.entryText[0] == '-') {
        s.entryText.clear();
    } else {
        // Dropping the point frees the flag, so "12." becomes "12" and can take a point again.
        if (s.entryText.back() == '.') s.pointEntered = false;
        s.entryText.pop_back();
    }
    if (s.entryText.empty()) s.entryText = "0";
    s.currentValue = entryValue();
    qel_play(s.entryText);
}

void Calculator::clearEntryKey(const KeyPress&) {
    CalcState& s = m_state;
    s.currentValue = 0;
    qel_play("0.");
    s.entryText = "0";
    // The operand becomes "0" here, while clearKey empties it; signKey leaves both alone as zero.
    s.operandText = "0";
    s.tapeOperandText.clear();
    showIdleTape();
    s.pointEntered = false;
    s.negativeShown = false;
    speak("ce");
}

void Calculator::clearKey(const KeyPress&) {
    CalcState& s = m_state;
    s.currentValue = 0;
    qel_play("0.");
    s.entryText = "0";
    s.operandText.clear();
    s.tapeOperandText.clear();
    showIdleTape();
    s.pointEntered = false;
    s.negativeShown = false;
    m_screen.indicators.hideOperators();
    speak("c");
}

} // namespace tessaro
