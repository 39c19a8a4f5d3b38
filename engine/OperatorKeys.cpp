// The keys that combine two operands, and the one-place shifts of the right button.
#include "engine/Calculator.h"
#include "engine/NumberText.h"

#include <cstdint>

namespace tessaro {
namespace {

// One row per key. The indicator is a pointer to member, so a single handler can light the right
// lamp for whichever row it finds.
struct ArithmeticKey {
    KeyId id;
    PendingOp code;
    char tapeSign;
    bool Indicators::*indicator;
    const char* voiceName; // subtraction says "_" so that it differs from the minus sign
};

constexpr ArithmeticKey kArithmetic[] = {
    {KeyId::kadd, PendingOp::Add, '+', &Indicators::add_on, "+"},
    {KeyId::ksub, PendingOp::Sub, '-', &Indicators::sub_on, "_"},
    {KeyId::ksum, PendingOp::Mul, '*', &Indicators::sum_on, "*"},
    {KeyId::kdiv, PendingOp::Div, '/', &Indicators::div_on, "/"},
};

bool endsWithOperator(const std::string& t) {
    return !t.empty() && std::string_view("*+-/").find(t.back()) != std::string_view::npos;
}

} // namespace

// Closes the current entry, notes the operator and extends the tape line. The order matters:
// enter() runs while pendingOp still holds the previous operator, and the tape takes its operand
// only afterwards.
void Calculator::arithmeticKey(const KeyPress& p) {
    const ArithmeticKey* key = nullptr;
    for (const auto& k : kArithmetic)
        if (k.id == p.id) key = &k;
    if (!key) return;
    CalcState& s = m_state;
    enter();
    s.pendingOp = key->code;
    // A tape holding only its prefix has no operand yet, so the current value supplies one, as it
    // does for an empty tape below.
    if (s.tapeText == kTapePrefix) s.tapeOperandText = formatPlain(s.currentValue);
    if (s.tapeText.empty()) {
        s.tapeText = kTapePrefix;
        s.tapeOperandText = formatPlain(s.currentValue);
    }
    s.tapeText += s.tapeOperandText;
    // A second operator key in a row replaces the sign of the first.
    if (endsWithOperator(s.tapeText)) s.tapeText.pop_back();
    s.tapeText += key->tapeSign;
    m_screen.show_gs = s.tapeText + " ";
    // The operand now stands on the tape. Emptied, it adds nothing when another operator follows
    // at once: a tape ending in "12+" gets "" appended, loses the "+" and ends in "12*".
    s.tapeOperandText.clear();
    speak(key->voiceName);
    clearOperatorFlags();
    // Set after clearOperatorFlags(), so that the call cannot undo it.
    m_screen.indicators.*(key->indicator) = true;
    takeOverEntry();
}

void Calculator::bitwiseKey(const KeyPress& p) {
    enter();
    // Any key other than the three named here counts as Xor.
    switch (p.id) {
    case KeyId::kmod: m_state.pendingOp = PendingOp::Mod; break;
    case KeyId::kor: m_state.pendingOp = PendingOp::Or; break;
    case KeyId::kand: m_state.pendingOp = PendingOp::And; break;
    default: m_state.pendingOp = PendingOp::Xor; break;
    }
    showIdleTape();
    clearOperatorFlags();
    takeOverEntry();
}

void Calculator::powerKey(const KeyPress& p) {
    if (m_state.numberBase != NumberBase::Dec) return;
    enter();
    m_state.pendingOp = p.button == MouseButton::Right ? PendingOp::Root : PendingOp::Power;
    clearOperatorFlags();
    takeOverEntry();
}

// The left button only notes the shift and waits for a second operand; the right button computes a
// result here and leaves no operator pending.
void Calculator::shiftKey(const KeyPress& p) {
    const bool left = p.id == KeyId::k_shl;
    CalcState& s = m_state;
    enter();
    if (p.button != MouseButton::Right) {
        s.pendingOp = left ? PendingOp::Shl : PendingOp::Shr;
        clearOperatorFlags();
        takeOverEntry();
        return;
    }
    // One place at once. Nothing changes when the operand does not fit 64 bits or the
    // result cannot be written in the active base.
    auto entryDec = toDecimal(s.numberBase, s.entryText);
    auto operandDec = toDecimal(s.numberBase, s.operandText);
    if (!entryDec || !operandDec) return;
    long double v = 0;
    // The operand text takes precedence; an empty or zero one gives way to the entry. An
    // unreadable operand ends the key press, while an unreadable entry counts as 0.
    if (!operandDec->empty() && *operandDec != "0" && *operandDec != "0.") {
        auto read = readNumber(*operandDec);
        if (!read) return;
        v = *read;
    } else {
        v = readNumberOr0(*entryDec);
    }
    auto n = roundToInt64(v);
    if (!n) return;
    // Unsigned, so that a right shift fills with zero instead of copying the sign: -2 becomes 2^63
    // - 1, not -1.
    auto bits = static_cast<uint64_t>(*n);
    auto r = static_cast<int64_t>(left ? bits << 1 : bits >> 1);
    auto shown = fromDecimal(s.numberBase, formatPlain(static_cast<long double>(r)));
    if (!shown) return;
    s.currentValue = static_cast<long double>(r);
    s.entryText = *shown;
    s.operandText = *shown;
    qel_play(s.entryText);
    s.pendingOp = PendingOp::None;
}

} // namespace tessaro
