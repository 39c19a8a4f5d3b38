#pragma once
// The operand and operation rules that one step of the evaluator and the whole-formula
// evaluation share. Internal to the evaluator.
#include "engine/EvalStep.h"

#include <string>
#include <string_view>

namespace tessaro::eval {

// Ends a step: the step gives the failure marker.
struct Failure {};

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits and points, and an "E" between two digits (the exponent of a value of 10^18 or more).
bool isNumberCharAt(std::string_view t, size_t i);

// Start of the operand that ends right before `end`, with its minus sign when that sign begins
// the text or follows a bracket or an operator.
size_t leftOperandStart(std::string_view t, size_t end);

// End of the operand that starts at `begin`: an optional minus sign, then digits.
size_t rightOperandEnd(std::string_view t, size_t begin);

long double readOrFail(std::string_view s);
std::string writeFinite(long double v);

// The operator the operation rule takes next: the leftmost "*" or "/", else the leftmost "+"
// or "-" after the first character; npos when there is none.
size_t chooseOperator(std::string_view t);

long double applyOperator(char op, long double a, long double b, const EvalContext& ctx);

// The value of the operation at `op` of `t`; `left` and `right` receive the span it replaces.
std::string operationValue(std::string_view t, size_t op, size_t& left, size_t& right,
                           const EvalContext& ctx);

// Spaces removed, letters upper-cased.
std::string prepared(std::string_view text);

} // namespace tessaro::eval
