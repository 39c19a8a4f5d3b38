/*
 * Brings a formula text one step closer to its value by replacing parts of it with their results.
 * A step prepares the text, then lets the function, root and power rules edit the same string in
 * turn, and ends with one bracket group or, when no ")" is left, one operation. A rule whose
 * operands are not plain numbers yet leaves the text alone and waits for a later step. Input that
 * cannot be evaluated throws Failure, which EvalStep turns into the failure marker. The returned
 * text is all that passes from one step to the next.
 */
#include "engine/EvalStep.h"

#include "engine/Arithmetic.h"
#include "engine/EvalOperands.h"
#include "engine/NumberText.h"

#include <array>
#include <cmath>
#include <numbers>

namespace tessaro {
namespace eval {

// Numbers in a formula are runs of digits and points. Values of 10^18 and more come back
// from a step with an exponent ("1.5E19"); an "E" between two digits stays part of the number
// so that such a value is carried on instead of being cut at its "E".
bool isNumberCharAt(std::string_view t, size_t i) {
    char c = t[i];
    if (isDigit(c) || c == '.') return true;
    return c == 'E' && i > 0 && isDigit(t[i - 1]) && i + 1 < t.size() && isDigit(t[i + 1]);
}

namespace {
bool takesSign(char c) { return c == '(' || c == '*' || c == '+' || c == '-' || c == '/'; }
} // namespace

// Walks back over the number, then decides whether a minus before it is a sign or a subtraction.
// Before the "+" of "2*-3+4" the operand is "-3"; before the "*" of "5-3*2" it is "3".
size_t leftOperandStart(std::string_view t, size_t end) {
    size_t i = end;
    while (i > 0 && isNumberCharAt(t, i - 1))
        --i;
    if (i > 0 && t[i - 1] == '-' && (i == 1 || takesSign(t[i - 2]))) --i;
    return i;
}

size_t rightOperandEnd(std::string_view t, size_t begin) {
    size_t i = begin;
    if (i < t.size() && t[i] == '-') ++i;
    while (i < t.size() && isNumberCharAt(t, i))
        ++i;
    return i;
}

long double readOrFail(std::string_view s) {
    auto v = readNumber(s);
    if (!v) throw Failure{};
    return *v;
}

// Overflow to infinity and undefined results end the step here, so they are not written into the
// formula as if they were numbers.
std::string writeFinite(long double v) {
    if (!std::isfinite(v)) throw Failure{};
    return formatPlain(v);
}

size_t chooseOperator(std::string_view t) {
    size_t op = t.find_first_of("*/");
    if (op != std::string_view::npos) return op;
    size_t plus = t.find('+');
    // The search starts at 1 because a minus in first place is the sign of the operand. npos is
    // the largest size_t, so the minimum picks whichever operator exists, or the leftmost of two.
    size_t minus = t.size() > 1 ? t.find('-', 1) : std::string_view::npos;
    return std::min(plus, minus);
}

long double applyOperator(char op, long double a, long double b, const EvalContext& ctx) {
    switch (op) {
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    default:
        if (b == 0) {
            if (ctx.onDivisionByZero) ctx.onDivisionByZero();
            return 0;
        }
        return a / b;
    }
}

std::string operationValue(std::string_view t, size_t op, size_t& left, size_t& right,
                           const EvalContext& ctx) {
    // In "1+2*3" with the operator at 3, left is 2 and right is 5, so the caller replaces "2*3"
    // and keeps "1+".
    left = leftOperandStart(t, op);
    right = rightOperandEnd(t, op + 1);
    long double a = readOrFail(t.substr(left, op - left));
    long double b = readOrFail(t.substr(op + 1, right - op - 1));
    return writeFinite(applyOperator(t[op], a, b, ctx));
}

std::string prepared(std::string_view text) {
    std::string t;
    t.reserve(text.size());
    for (char c : text) {
        if (c == ' ') continue;
        t += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return t;
}

} // namespace eval

namespace {

using namespace eval;

constexpr long double kPi = std::numbers::pi_v<long double>;

// --- functions -------------------------------------------------------------------------------

enum class FnResult { Value, Infinite };

struct Function {
    std::string_view name;
    bool inverseCircular; // result converted into degrees in degree mode
    bool directCircular;  // argument converted into radians in degree mode
    long double (*fn)(long double, FnResult&);
};

// The long double return type lets a call stand beside a number in the conditional expressions of
// the table.
long double fail() { throw Failure{}; }

long double inverseOfReciprocal(long double x, FnResult& r, long double (*f)(long double)) {
    // Tested before the division, so 1 / x is not formed for a zero argument. Other arguments
    // between -1 and 1 fail below: 0.5 gives a reciprocal of 2, outside the range of the inverse
    // functions.
    if (std::fabs(x) <= 1e-16L) {
        r = FnResult::Infinite;
        return 0;
    }
    long double y = 1 / x;
    if (y < -1 || y > 1) fail();
    return f(y);
}

const Function kFunctions[] = {
    {"SINA(", true, false,
     [](long double x, FnResult&) { return x < -1 || x > 1 ? fail() : std::asin(x); }},
    {"COSA(", true, false,
     [](long double x, FnResult&) { return x < -1 || x > 1 ? fail() : std::acos(x); }},
    {"TANA(", true, false, [](long double x, FnResult&) { return std::atan(x); }},
    {"COTA(", true, false,
     [](long double x, FnResult&) { return std::fabs(x) <= 1e-16L ? kPi / 2 : std::atan(1 / x); }},
    {"SECA(", true, false,
     [](long double x, FnResult& r) {
         return inverseOfReciprocal(x, r, [](long double y) { return std::acos(y); });
     }},
    {"CSCA(", true, false,
     [](long double x, FnResult& r) {
         return inverseOfReciprocal(x, r, [](long double y) { return std::asin(y); });
     }},
    {"SIN(", false, true, [](long double a, FnResult&) { return std::sin(a); }},
    {"COS(", false, true, [](long double a, FnResult&) { return std::cos(a); }},
    {"TAN(", false, true, [](long double a, FnResult&) { return std::tan(a); }},
    {"COT(", false, true,
     [](long double a, FnResult&) {
         long double t = std::tan(a);
         return t == 0 ? fail() : 1 / t;
     }},
    {"SEC(", false, true, [](long double a, FnResult&) { return 1 / std::cos(a); }},
    {"CSC(", false, true,
     [](long double a, FnResult&) {
         long double s = std::sin(a);
         return s == 0 ? fail() : 1 / s;
     }},
    {"ABS(", false, false, [](long double x, FnResult&) { return std::fabs(x); }},
    {"LN(", false, false,
     [](long double x, FnResult&) { return x == 0 ? fail() : std::log(std::fabs(x)); }},
    {"LG(", false, false,
     [](long double x, FnResult&) { return x == 0 ? fail() : std::log10(std::fabs(x)); }},
};

// The first occurrence of `name` whose bracket content holds no "(" (nested calls wait for
// the bracket rule); npos when there is none.
size_t findCall(std::string_view t, std::string_view name) {
    // In "SIN(SIN(30))" the outer call is passed over because its content "SIN(30" holds a
    // bracket, and the inner one at 4 is returned.
    for (size_t at = t.find(name); at != std::string_view::npos; at = t.find(name, at + 1)) {
        size_t open = at + name.size();
        size_t close = t.find(')', open);
        std::string_view content =
            t.substr(open, close == std::string_view::npos ? t.npos : close - open);
        if (content.find('(') == std::string_view::npos) return at;
    }
    return std::string_view::npos;
}

// Replaces at most one call per step, and only when its argument is a single number. "SIN(30+60)"
// is left for the bracket rule, which turns it into "SIN(90)" for the next step.
void reduceFunction(std::string& t, const Function& f, bool degrees) {
    size_t at = findCall(t, f.name);
    if (at == std::string::npos) return;
    size_t argBegin = at + f.name.size();
    size_t argEnd = rightOperandEnd(t, argBegin);
    if (argEnd >= t.size()) {
        // The text ends inside the call: an empty argument fails, any other waits.
        bool empty = argEnd == argBegin || (argEnd == argBegin + 1 && t[argBegin] == '-');
        if (empty) throw Failure{};
        return;
    }
    if (t[argEnd] != ')') return;
    long double x = readOrFail(std::string_view(t).substr(argBegin, argEnd - argBegin));
    if (f.directCircular && degrees) x = x * kPi / 180;
    FnResult kind = FnResult::Value;
    long double r = f.fn(x, kind);
    std::string text;
    if (kind == FnResult::Infinite) {
        text = "INF";
    } else {
        if (f.inverseCircular && degrees) r = r * 180 / kPi;
        text = writeFinite(r);
    }
    t.replace(at, argEnd + 1 - at, text);
}

// --- roots and powers ------------------------------------------------------------------------

void reduceRoot(std::string& t) {
    // SQRT(a) is the square root and SQRT(a,x) the power 1/x of the absolute value of a, so
    // "SQRT(8,3)" uses the exponent 1/3.
    const std::string_view name = "SQRT(";
    size_t minuses = 0;
    for (size_t i = 1; i < t.size(); ++i)
        minuses += t[i] == '-';
    // When the only minus after the text's first character follows a comma, it is the sign of the
    // second argument. "SQRT(8,-3)" then skips the character check below, which would stop at that
    // sign.
    const bool lenient = minuses == 1 && t.find(",-") != std::string::npos;
    size_t at = findCall(t, name);
    if (at == std::string::npos) return;
    size_t open = at + name.size();
    size_t close = t.find(')', open);
    if (close == std::string::npos) return;
    if (!lenient) {
        size_t i = open + (open < close && t[open] == '-' ? 1 : 0);
        // An operator inside the call, as in "SQRT(2+2)", leaves it to the bracket rule until the
        // argument is a number.
        for (; i < close; ++i)
            if (!isNumberCharAt(t, i) && t[i] != ',') return;
    }
    auto runEnd = [&](size_t i) {
        while (i < t.size() && (t[i] == '-' || isNumberCharAt(t, i)))
            ++i;
        return i;
    };
    size_t aEnd = runEnd(open);
    long double a = readOrFail(std::string_view(t).substr(open, aEnd - open));
    long double e = 0.5L;
    if (aEnd < t.size() && t[aEnd] != ')') {
        size_t xBegin = aEnd + 1;
        size_t xEnd = runEnd(xBegin);
        long double x = readOrFail(std::string_view(t).substr(xBegin, xEnd - xBegin));
        if (x == 0) throw Failure{};
        e = 1 / x;
    }
    auto r = generalPower(std::fabs(a), e);
    if (!r) throw Failure{};
    t.replace(at, close + 1 - at, writeFinite(*r));
}

// Takes the first "^", so "2^3^2" becomes "8^2". In "(1+1)^2" the base still ends in a bracket,
// and the power waits until that group is a number.
void reducePower(std::string& t) {
    size_t caret = t.find('^');
    if (caret == std::string::npos || caret == 0 || caret + 1 >= t.size()) return;
    if (!isDigit(t[caret - 1]) || !(t[caret + 1] == '-' || isDigit(t[caret + 1]))) return;
    size_t baseBegin = leftOperandStart(t, caret);
    size_t expEnd = rightOperandEnd(t, caret + 1);
    long double base = readOrFail(std::string_view(t).substr(baseBegin, caret - baseBegin));
    long double exponent = readOrFail(std::string_view(t).substr(caret + 1, expEnd - caret - 1));
    auto r = generalPower(base, exponent);
    if (!r) throw Failure{};
    t.replace(baseBegin, expEnd - baseBegin, writeFinite(*r));
}

// --- brackets and operations -----------------------------------------------------------------

bool needsBrackets(const std::string& r) {
    // A result that is still an expression must keep its brackets, or the text around it would
    // bind to part of it. A lone leading minus, as in "-5", is just a negative number.
    if (r.find_first_of("*/+,") != std::string::npos) return true;
    size_t minuses = 0;
    for (char c : r)
        minuses += c == '-';
    return minuses > 1 || (minuses == 1 && r[0] != '-');
}

std::string reduceBracket(std::string t, const EvalContext& ctx) {
    // The first ")" and the nearest "(" before it enclose an innermost group, so the content holds
    // no bracket and the nested EvalStep goes no deeper.
    size_t close = t.find(')');
    size_t open = t.rfind('(', close);
    // A ")" without its "(" is refused rather than guessed at.
    if (open == std::string::npos) throw Failure{};
    // Brackets after a letter belong to a function name and must stay, since the call rules search
    // for the name together with its "(".
    const bool afterLetter = open > 0 && t[open - 1] >= 'A' && t[open - 1] <= 'Z';
    std::string content = t.substr(open + 1, close - open - 1);
    t.erase(open, close + 1 - open);
    // The content moves on by one step only: "2*(3+4*5)" becomes "2*(3+20)", then "2*23". Errors
    // are shown for the content even if the outer step was asked not to.
    std::string r = EvalStep(content, true, ctx);
    if (afterLetter || needsBrackets(r)) r = "(" + r + ")";
    if (!t.empty()) {
        // The group is already erased, so t[0] is the character after it when the group opened the
        // text. The marker is returned, not thrown, so this refusal opens no error box.
        char neighbour = open > 0 ? t[open - 1] : t[0];
        // A number right next to a bracket is no multiplication.
        if (isDigit(neighbour) || neighbour == '.') return kInvalidExpression;
    }
    t.insert(open, r);
    return t;
}

std::string reduceOperation(std::string t, const EvalContext& ctx) {
    size_t op = chooseOperator(t);
    // Returning the text unchanged matters to evaluateByStepping, which stops when a step alters
    // nothing.
    if (op == std::string::npos) return t;
    size_t left = 0, right = 0;
    std::string value = operationValue(t, op, left, right, ctx);
    return t.replace(left, right - left, value);
}

} // namespace

std::string EvalStep(std::string_view text, bool showErrors, const EvalContext& ctx) {
    std::string t = prepared(text);
    try {
        for (const Function& f : kFunctions)
            reduceFunction(t, f, ctx.degrees);
        reduceRoot(t);
        reducePower(t);
        // While a ")" remains, operations outside brackets wait, so a group is reduced to its
        // value before the text around it uses it.
        if (t.find(')') != std::string::npos) return reduceBracket(std::move(t), ctx);
        return reduceOperation(std::move(t), ctx);
    } catch (const Failure&) {
        if (showErrors && ctx.showErrorBox) ctx.showErrorBox();
        return kInvalidExpression;
    }
}

} // namespace tessaro
