#pragma once
// One reduction step of the formula evaluator: the text comes back with one operation replaced
// by its value, unchanged when nothing is left to reduce, or as "无效的表达式!" on failure.
#include <functional>
#include <string>
#include <string_view>

namespace tessaro {

inline constexpr const char* kInvalidExpression = "无效的表达式!";

struct EvalContext {
    bool degrees = true;
    // A division by exactly zero resets the calculator and the evaluation goes on with 0.
    std::function<void()> onDivisionByZero;
    // The error box of a failed step, shown only when the caller asked for errors.
    std::function<void()> showErrorBox;
};

std::string EvalStep(std::string_view text, bool showErrors, const EvalContext& ctx);

// True while the text still holds an operation: "+", "*", "/", or "-" after its first character.
bool hasOperation(std::string_view text);

} // namespace tessaro
