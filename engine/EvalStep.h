#pragma once
// The formula evaluator. It does not build a tree: each call of `EvalStep` rewrites the text
// once, replacing reducible parts by their values, so every intermediate text is a formula
// that can be shown. A failed step gives "无效的表达式!".
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tessaro {

inline constexpr const char* kInvalidExpression = "无效的表达式!";

struct EvalContext {
    bool degrees = true;
    // A division by exactly zero resets the calculator and the evaluation goes on with 0.
    std::function<void()> onDivisionByZero;
    // The error box of a failed step, shown only when the step was asked to show errors.
    std::function<void()> showErrorBox;
};

std::string EvalStep(std::string_view text, bool showErrors, const EvalContext& ctx);

// True while the text still holds an operation: "+", "*", "/", or "-" after its first character.
bool hasOperation(std::string_view text);

// Steps `text` until it holds no operation and no bracket, the step fails, or a step changes
// nothing, with error boxes off. Gives exactly what repeated `EvalStep` gives, error boxes and
// divisions by zero included; formulas of numbers, the four operations and brackets take one
// pass instead of a rewrite per step, so their time grows with their length only.
std::string evaluateFormula(std::string_view text, const EvalContext& ctx);

// The same by plain repetition of `EvalStep`; the reference for the fast path.
std::string evaluateByStepping(std::string_view text, const EvalContext& ctx);

// `evaluateFormula` for a text that grows at its end, as the tape line of scientific mode does
// with every operator key: when a text continues the one before with an operator, only the
// added part is read.
class GrowingFormula {
public:
    GrowingFormula();
    ~GrowingFormula();
    GrowingFormula(const GrowingFormula&) = delete;
    GrowingFormula& operator=(const GrowingFormula&) = delete;

    std::string evaluate(std::string_view text, const EvalContext& ctx);

private:
    struct Kept;
    std::unique_ptr<Kept> m_kept;
};

} // namespace tessaro
