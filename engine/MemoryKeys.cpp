// The memory register.
#include "engine/Calculator.h"
#include "engine/NumberText.h"

#include <cmath>

namespace tessaro {

// Serves MS, M+, M−, M× and M÷, in decimal mode only. The result is worked out in a local copy, so
// memoryValue changes only once it is known to be finite.
void Calculator::memoryKey(const KeyPress& p) {
    CalcState& s = m_state;
    if (s.numberBase != NumberBase::Dec) return;
    const std::string shown = formatPlain(s.currentValue);
    long double m = s.memoryValue;
    const long double v = s.currentValue;
    switch (p.id) {
    case KeyId::ms: m = v; break;
    case KeyId::madd: m += v; break;
    case KeyId::msub: m -= v; break;
    case KeyId::msum: m *= v; break;
    default:
        // M÷ with a zero on either side keeps the memory: 8 divided by a shown 0 stays 8.
        if (m != 0 && v != 0) m /= v;
        break;
    }
    m_screen.indicators.mem_on = true;
    if (!std::isfinite(m)) {
        // Beyond the extended range: the memory keeps its value and the display says so.
        errorPath();
        return;
    }
    s.memoryValue = m;
    s.entryText = shown;
    syncPointFlag();
}

// Outside decimal mode the memory and its indicator both stay as they are.
void Calculator::memoryClearKey(const KeyPress&) {
    if (m_state.numberBase != NumberBase::Dec) return;
    m_screen.indicators.mem_on = false;
    m_state.memoryValue = 0;
}

void Calculator::memoryRecallKey(const KeyPress&) {
    CalcState& s = m_state;
    if (s.numberBase != NumberBase::Dec) return;
    s.currentValue = s.memoryValue;
    s.entryText = formatPlain(s.currentValue);
    // An empty memory is passed on as "0." although entryText holds "0".
    qel_play(s.memoryValue != 0 ? formatPlain(s.memoryValue) : "0.");
    syncPointFlag();
}

} // namespace tessaro
