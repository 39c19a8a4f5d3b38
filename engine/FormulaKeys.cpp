// What the formula panel and the grab from the window beneath do to the calculator.
#include "engine/Calculator.h"
#include "engine/FormulaText.h"
#include "engine/NumberText.h"

namespace tessaro {

// Typing replaces the working text as well, so the next formulaCalculate starts from the new input
// and drops what earlier steps left.
void Calculator::formulaInputChanged(const std::string& text) {
    m_formula.input_gs = text;
    m_formula.formulaText = text;
}

// An edited result becomes the text the next formulaCalculate continues from; clearing it falls
// back to the typed input.
void Calculator::formulaOutputChanged(const std::string& text) {
    m_formula.out_gs = text;
    m_formula.formulaText = text.empty() ? m_formula.input_gs : text;
}

// Switching the mode restarts from the typed input, so a half-reduced formula is not carried over.
void Calculator::formulaStepToggled(bool singleStep) {
    m_formula.setp_gs = singleStep;
    m_formula.formulaText = m_formula.input_gs;
}

// Reduces formulaText in place, one EvalStep at a time, showing each state. In single-step mode a
// call does one step and the next call goes on from the text it left.
void Calculator::formulaCalculate() {
    FormulaPanel& f = m_formula;
    if (f.formulaText.empty()) return;
    f.formulaText = cleanFormula(f.formulaText);
    if (f.formulaText.empty()) return;
    size_t opens = 0, closes = 0;
    for (char c : f.formulaText) {
        opens += c == '(';
        closes += c == ')';
    }
    if (opens != closes) {
        if (m_ports.errorBox) m_ports.errorBox(kBracketError);
        return;
    }
    const EvalContext ctx = evalContext();
    constexpr int kMaxSteps = 256;
    int steps = 0;
    while (true) {
        // Tested before the step, so a plain number such as 12 still passes EvalStep once, is
        // shown, and then ends the loop.
        const bool wasNumber = onlyDigitsAfterFirst(f.formulaText);
        f.formulaText = EvalStep(f.formulaText, true, ctx);
        f.out_gs = f.formulaText;
        if (m_ports.formulaShown) m_ports.formulaShown(f.out_gs);
        ++steps;
        if (wasNumber || f.formulaText == kInvalidExpression || f.setp_gs || steps == kMaxSteps)
            break;
    }
    if (steps == kMaxSteps) {
        if (m_ports.errorBox) m_ports.errorBox(kStepLimitError);
    }
    // Text with an operator left, such as 12+3, leaves the calculator's value as it was.
    if (!onlyDigitsAfterFirst(f.formulaText)) return;
    auto v = readNumber(f.formulaText);
    if (!v) {
        // Digits and points that do not make a number (1.2.3): say so, change nothing.
        if (m_ports.errorBox) m_ports.errorBox(kInvalidFormulaError);
        return;
    }
    m_state.currentValue = *v;
    m_state.entryText = f.formulaText;
    qel_play(f.formulaText);
    syncPointFlag();
}

// Unreadable text changes nothing; 1.50 is entered as 1.5.
void Calculator::enterValue(std::string_view text) {
    auto v = readNumber(text);
    if (!v) return;
    m_state.currentValue = *v;
    m_state.entryText = formatPlain(*v);
    qel_play(m_state.entryText);
    syncPointFlag();
}

void Calculator::grab(const std::optional<std::string>& selection) {
    if (!selection) {
        m_screen.show_gs = kGrabFailed;
        return;
    }
    // With the + joiner, "12 apples 30" becomes 12+30.
    const std::string formula =
        collectFormula(*selection, captureJoiner(m_settings.Device_capture));
    if (formula.empty()) {
        m_screen.show_gs = kGrabFailed;
        return;
    }
    m_state.grabInProgress = true;
    m_screen.show_gs = std::string(kTapePrefix) + formula;
    const std::string result = evaluateFormula(formula, evalContext());
    if (result.empty()) return;
    // An unreadable result counts as 0, whereas an empty one has already returned without touching
    // the value.
    const long double v = readNumberOr0(result);
    m_state.currentValue = v;
    m_state.entryText = formatPlain(v);
    qel_play(m_state.entryText);
    syncPointFlag();
}

} // namespace tessaro
