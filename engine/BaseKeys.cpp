// The base switch and the two one-operand keys that depend on the base.
#include "engine/Calculator.h"
#include "engine/NumberText.h"

#include <cmath>
#include <cstdint>

namespace tessaro {
namespace {

struct SwitchZone {
    int x0, x1, y0, y1;
    NumberBase target;
};

constexpr SwitchZone kZones[] = {
    {1, 17, 26, 64, NumberBase::Hex},
    {21, 49, 1, 17, NumberBase::Dec},
    {61, 89, 1, 29, NumberBase::Oct},
    {79, 95, 36, 69, NumberBase::Bin},
};

} // namespace

KeyPoint baseSwitchPoint(NumberBase base) {
    for (const auto& z : kZones)
        if (z.target == base) return {(z.x0 + z.x1) / 2, (z.y0 + z.y1) / 2};
    return {};
}

namespace {

std::optional<std::string> convertBetween(NumberBase from, NumberBase to, const std::string& t) {
    auto dec = toDecimal(from, t);
    if (!dec) return std::nullopt;
    return fromDecimal(to, *dec);
}

} // namespace

void Calculator::baseSwitch(const KeyPress& p) {
    CalcState& s = m_state;
    const SwitchZone* zone = nullptr;
    for (const auto& z : kZones)
        if (p.x >= z.x0 && p.x <= z.x1 && p.y >= z.y0 && p.y <= z.y1) zone = &z;
    // After a failed calculation the display holds no number to carry over: the switch
    // then stays where it is.
    std::optional<std::string> converted;
    if (zone && s.resultText != kErrorPattern) {
        converted = zone->target == s.numberBase
                        ? std::optional<std::string>(s.resultText)
                        : convertBetween(s.numberBase, zone->target, s.resultText);
    }
    if (zone && converted) {
        const NumberBase t = zone->target;
        m_screen.switchPicture = t;
        m_screen.indicators.angle_jd = t == NumberBase::Dec && s.angleUnit;
        m_screen.indicators.angle_hd = t == NumberBase::Dec && !s.angleUnit;
        if (s.numberBase != t) {
            s.numberBase = t;
            qel_play(*converted);
            if (t == NumberBase::Dec) s.currentValue = readNumberOr0(s.resultText);
            s.entryBase = t;
        }
        if (s.resultText == "0.")
            s.entryText.clear();
        else
            s.entryText = s.resultText;
        if (s.pendingOp != PendingOp::None) {
            s.operandText = s.resultText;
            s.entryText.clear();
        }
        syncPointFlag();
    }
    if (s.resultText != "0.") showIdleTape();
}

void Calculator::notKey(const KeyPress&) {
    CalcState& s = m_state;
    showIdleTape();
    std::optional<std::string> text;
    if (s.numberBase == NumberBase::Dec) {
        // The whole 64-bit pattern is inverted, so large values keep their meaning.
        auto v = readNumber(s.resultText);
        auto n = v ? roundToInt64(*v) : std::nullopt;
        if (n) text = formatPlain(static_cast<long double>(~*n));
    } else {
        auto dec = toDecimal(s.numberBase, s.resultText);
        auto v = dec ? readNumber(*dec) : std::nullopt;
        auto n = v ? truncToInt64(*v) : std::nullopt;
        if (n) {
            // The complement within the number's own binary digits, at least 14 of them;
            // zero has none of its own and gives fourteen ones.
            auto m = static_cast<uint64_t>(*n < 0 ? -*n : *n);
            int width = 14;
            while (width < 64 && (m >> width) != 0)
                ++width;
            uint64_t mask = width >= 64 ? ~0ULL : (1ULL << width) - 1;
            text = fromDecimal(s.numberBase, formatPlain(static_cast<long double>(mask ^ m)));
        }
    }
    if (!text) return;
    s.entryText = *text;
    qel_play(s.entryText);
    s.pendingOp = PendingOp::None;
    syncPointFlag();
}

void Calculator::intKey(const KeyPress&) {
    CalcState& s = m_state;
    showIdleTape();
    if (s.numberBase != NumberBase::Dec) return;
    auto v = readNumber(s.resultText);
    if (!v) return;
    std::string text = formatPlain(std::trunc(*v));
    qel_play(text);
    s.entryText = text;
    s.pendingOp = PendingOp::None;
    syncPointFlag();
}

} // namespace tessaro
