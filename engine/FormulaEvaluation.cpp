// Evaluating a formula to its end: by repeating `EvalStep`, and in one pass for the formulas
// whose steps only ever reduce bracket groups and the four operations.
#include "engine/EvalOperands.h"
#include "engine/EvalStep.h"

#include <vector>

namespace tessaro {
namespace {

using namespace eval;

constexpr size_t npos = std::string::npos;

// Digits, points, the four operators and (when asked) balanced brackets, with an "E" only
// between two digits as in a large value. No step finds a function, a root or a power in such
// a text, nor a letter before a bracket: every step reduces the first bracket group or one
// operation.
bool isArithmetic(std::string_view t, bool brackets) {
    int depth = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '(' && brackets) {
            ++depth;
        } else if (c == ')' && brackets) {
            if (--depth < 0) return false;
        } else if (!isNumberCharAt(t, i) && c != '+' && c != '-' && c != '*' && c != '/') {
            return false;
        }
    }
    return depth == 0;
}

// Plain arithmetic read from the left, with the values the steps would write. The leftmost "*"
// or "/" is always the next one a step reduces, and its value leaves nothing to its left that a
// later step would touch, so each is reduced as it is read. "+" and "-" then fold from the left;
// an operand of theirs is folded as soon as no later text can change it. Only "/" has a side
// effect, so a failed fold just waits for the end.
class PlainFold {
public:
    // Reads `text` on from where the text so far ends; `text` must not continue its last operand.
    void feed(std::string_view text, const EvalContext& ctx) {
        if (m_failed) return;
        try {
            size_t pos = 0;
            for (size_t op; (op = text.find_first_of("*/", pos)) != std::string_view::npos;) {
                m_out.append(text, pos, op - pos);
                const size_t opInOut = m_out.size();
                m_out += text[op];
                // The right operand lies in the rest of the text: append it, both sides in m_out.
                const size_t right = rightOperandEnd(text, op + 1);
                m_out.append(text, op + 1, right - op - 1);
                size_t left = 0, end = 0;
                const std::string value = operationValue(m_out, opInOut, left, end, ctx);
                m_out.replace(left, end - left, value);
                pos = right;
            }
            m_out.append(text, pos);
        } catch (const Failure&) {
            m_failed = true;
            return;
        }
        foldSettled(ctx);
    }

    // The final text: a number, a text without operations, or the failure marker.
    std::string result(const EvalContext& ctx) const {
        if (m_failed || m_foldFailed) return kInvalidExpression;
        const size_t op = m_next == npos ? chooseOperator(m_out) : m_next;
        if (op == npos) return m_out;
        try {
            std::string acc = m_next == npos ? m_out.substr(0, op) : m_acc;
            for (size_t i = op; i < m_out.size();) {
                const size_t right = rightOperandEnd(m_out, i + 1);
                acc = folded(acc, i, right, ctx);
                i = right;
            }
            return acc;
        } catch (const Failure&) {
            return kInvalidExpression;
        }
    }

private:
    std::string folded(std::string_view acc, size_t op, size_t right,
                       const EvalContext& ctx) const {
        const long double a = readOrFail(acc);
        const long double b = readOrFail(std::string_view(m_out).substr(op + 1, right - op - 1));
        return writeFinite(applyOperator(m_out[op], a, b, ctx));
    }

    // A later "*" or "/" reaches back over the last operand and the minus sign before it only,
    // so an operand that ends in a digit and has an operator after it is settled.
    void foldSettled(const EvalContext& ctx) {
        while (!m_foldFailed) {
            const size_t op = m_next == npos ? chooseOperator(m_out) : m_next;
            if (op == npos) return;
            const size_t right = rightOperandEnd(m_out, op + 1);
            if (right >= m_out.size() || !isNumberCharAt(m_out, right - 1)) return;
            try {
                const std::string_view acc =
                    m_next == npos ? std::string_view(m_out).substr(0, op) : m_acc;
                m_acc = folded(acc, op, right, ctx);
                m_next = right;
            } catch (const Failure&) {
                m_foldFailed = true;
            }
        }
    }

    std::string m_out;    // the text read so far, every "*" and "/" reduced
    size_t m_next = npos; // the "+" or "-" of m_out that folds next, once one has folded
    std::string m_acc;    // the value of m_out before m_next
    bool m_failed = false;
    bool m_foldFailed = false;
};

std::string evaluatePlain(std::string_view text, const EvalContext& ctx) {
    PlainFold fold;
    fold.feed(text, ctx);
    return fold.result(ctx);
}

// The steps reduce the group of the first ")" and the nearest "(" before it, which a stack of
// the open brackets gives in one pass; nothing else changes meanwhile. They step its content
// until no operation is left, errors shown as for every content, and put the value back bare,
// where it joins the text around it. Operations outside brackets wait for the last group.
std::string evaluateArithmetic(std::string_view t, const EvalContext& ctx) {
    std::string out;
    out.reserve(t.size());
    std::vector<size_t> opens;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] != ')') {
            if (t[i] == '(') opens.push_back(out.size());
            out += t[i];
            continue;
        }
        const size_t open = opens.back();
        opens.pop_back();
        const std::string content = out.substr(open + 1);
        out.resize(open);
        const std::string_view rest = t.substr(i + 1);
        // A number right next to the group fails the step that reduces the content once.
        const char neighbour = open > 0 ? out[open - 1] : rest.empty() ? ')' : rest[0];
        if (isDigit(neighbour) || neighbour == '.') {
            (void)EvalStep(content, true, ctx);
            return kInvalidExpression;
        }
        if (!hasOperation(content)) {
            out += content;
            continue;
        }
        const std::string value = evaluatePlain(content, ctx);
        out += value;
        if (value == kInvalidExpression) {
            if (ctx.showErrorBox) ctx.showErrorBox();
            return out.append(rest);
        }
    }
    return hasOperation(out) ? evaluatePlain(out, ctx) : out;
}

} // namespace

bool hasOperation(std::string_view t) {
    return t.find_first_of("+*/") != std::string_view::npos ||
           (t.size() > 1 && t.find('-', 1) != std::string_view::npos);
}

std::string evaluateByStepping(std::string_view text, const EvalContext& ctx) {
    std::string f(text);
    // Every step removes an operator, a bracket or a call, so a step budget of the text's
    // length only guards against a loop that the rules do not know of.
    size_t budget = 2 * f.size() + 64;
    // A formula left in brackets, such as (5), is stepped on too: it has a value.
    while ((hasOperation(f) || f.find(')') != std::string::npos) && budget-- > 0) {
        std::string next = EvalStep(f, false, ctx);
        if (next == f) break;
        f = std::move(next);
        if (f.find(kInvalidExpression) != std::string::npos) break;
    }
    return f;
}

std::string evaluateFormula(std::string_view text, const EvalContext& ctx) {
    // The loop's test looks at the text as given, spaces included; the steps at its prepared form.
    if (!hasOperation(text) && text.find(')') == std::string_view::npos) return std::string(text);
    const std::string t = prepared(text);
    if (!isArithmetic(t, true)) return evaluateByStepping(text, ctx);
    return evaluateArithmetic(t, ctx);
}

struct GrowingFormula::Kept {
    std::string text; // as given; it ends with a digit
    PlainFold fold;
    int divisions = 0; // by zero, while reading `text`: every evaluation of a text repeats them
};

GrowingFormula::GrowingFormula() = default;
GrowingFormula::~GrowingFormula() = default;

std::string GrowingFormula::evaluate(std::string_view text, const EvalContext& ctx) {
    const bool continues = m_kept && text.size() > m_kept->text.size() &&
                           text.substr(0, m_kept->text.size()) == m_kept->text &&
                           std::string_view("+-*/").find(text[m_kept->text.size()]) != npos &&
                           isArithmetic(text.substr(m_kept->text.size()), false);
    if (continues) {
        for (int i = 0; i < m_kept->divisions; ++i)
            if (ctx.onDivisionByZero) ctx.onDivisionByZero();
    } else {
        m_kept.reset();
        // Without spaces, small letters or brackets the text is its own prepared form.
        if (!hasOperation(text) || !isArithmetic(text, false)) return evaluateFormula(text, ctx);
        m_kept = std::make_unique<Kept>();
    }
    Kept& kept = *m_kept;
    const std::string_view added = text.substr(kept.text.size());
    EvalContext counting = ctx;
    counting.onDivisionByZero = [&] {
        ++kept.divisions;
        if (ctx.onDivisionByZero) ctx.onDivisionByZero();
    };
    kept.fold.feed(added, counting);
    kept.text.append(added);
    std::string result = kept.fold.result(ctx);
    if (!isDigit(kept.text.back())) m_kept.reset();
    return result;
}

} // namespace tessaro
