#include "engine/EvalStep.h"

#include "engine/NumberText.h"

#include <cmath>

namespace tessaro {
namespace {

bool isNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }

bool signFollows(char c) {
    return c == '(' || c == '*' || c == '+' || c == '-' || c == '/';
}

struct Failure {};

// One binary operation: "*" and "/" first, then "+" and "-", each from the left.
std::string reduceOperation(std::string t, const EvalContext& ctx) {
    size_t op = t.find_first_of("*/");
    if (op == std::string::npos) {
        size_t plus = t.find('+');
        size_t minus = t.size() > 1 ? t.find('-', 1) : std::string::npos;
        if (plus == std::string::npos && minus == std::string::npos) return t;
        op = std::min(plus, minus);
    }
    size_t left = op;
    while (left > 0 && isNumberChar(t[left - 1])) --left;
    if (left > 0 && t[left - 1] == '-' && (left == 1 || signFollows(t[left - 2]))) --left;
    size_t right = op + 1;
    if (right < t.size() && t[right] == '-') ++right;
    while (right < t.size() && isNumberChar(t[right])) ++right;
    auto a = readNumber(std::string_view(t).substr(left, op - left));
    auto b = readNumber(std::string_view(t).substr(op + 1, right - op - 1));
    if (!a || !b) throw Failure{};
    long double r = 0;
    switch (t[op]) {
    case '+': r = *a + *b; break;
    case '-': r = *a - *b; break;
    case '*': r = *a * *b; break;
    default:
        if (*b == 0) {
            if (ctx.onDivisionByZero) ctx.onDivisionByZero();
            r = 0;
        } else {
            r = *a / *b;
        }
    }
    if (!std::isfinite(r)) throw Failure{};
    return t.substr(0, left) + formatPlain(r) + t.substr(right);
}

} // namespace

bool hasOperation(std::string_view t) {
    return t.find_first_of("+*/") != std::string_view::npos ||
           (t.size() > 1 && t.find('-', 1) != std::string_view::npos);
}

std::string EvalStep(std::string_view text, bool showErrors, const EvalContext& ctx) {
    std::string t;
    t.reserve(text.size());
    for (char c : text) {
        if (c == ' ') continue;
        t += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    try {
        // Brackets, functions, roots and powers are reduced by the full evaluator; until a
        // text holds only plain operations it comes back as it is.
        if (t.find_first_of("()^") != std::string::npos) return t;
        return reduceOperation(std::move(t), ctx);
    } catch (const Failure&) {
        if (showErrors && ctx.showErrorBox) ctx.showErrorBox();
        return kInvalidExpression;
    }
}

} // namespace tessaro
