#include "engine/EvalStep.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tessaro {
namespace {

struct Recorder {
    int divisionsByZero = 0;
    int errorBoxes = 0;
    std::string events; // in order: "d" a division by zero, "b" an error box
    EvalContext context(bool degrees = true) {
        EvalContext ctx;
        ctx.degrees = degrees;
        ctx.onDivisionByZero = [this] {
            ++divisionsByZero;
            events += 'd';
        };
        ctx.showErrorBox = [this] {
            ++errorBoxes;
            events += 'b';
        };
        return ctx;
    }
};

// The texts of successive steps until one changes nothing or fails.
std::vector<std::string> steps(const std::string& text, const EvalContext& ctx,
                               bool showErrors = false) {
    std::vector<std::string> out;
    std::string t = text;
    for (int i = 0; i < 20; ++i) {
        std::string next = EvalStep(t, showErrors, ctx);
        out.push_back(next);
        if (next == t || next == kInvalidExpression) break;
        t = next;
    }
    return out;
}

using Steps = std::vector<std::string>;

TEST(EvalStep, WorkedExamples) {
    Recorder r;
    const auto ctx = r.context();
    EXPECT_EQ(steps("2+(18-10)/4^2*3", ctx), (Steps{"2+8/16*3", "2+0.5*3", "2+1.5", "3.5", "3.5"}));
    EXPECT_EQ(steps("SIN(30)*2+SQRT(16,4)", ctx), (Steps{"1+2", "3", "3"}));
    EXPECT_EQ(steps("SIN(30+60)", ctx), (Steps{"SIN(90)", "1", "1"}));
    EXPECT_EQ(steps("(2-5)*2", ctx), (Steps{"-3*2", "-6", "-6"}));
    EXPECT_EQ(steps("2*(-3)", ctx), (Steps{"2*-3", "-6", "-6"}));
    EXPECT_EQ(steps("2^-1", ctx), (Steps{"0.5", "0.5"}));
    EXPECT_EQ(steps("sqrt(-8,3)", ctx), (Steps{"2", "2"}));
    EXPECT_EQ(steps("ln(-1)", ctx), (Steps{"0", "0"}));
    EXPECT_EQ(steps("2(3)", ctx), (Steps{kInvalidExpression}));
    EXPECT_EQ(r.errorBoxes, 0);
    EXPECT_EQ(steps("10/(5-5)", ctx), (Steps{"10/0", "0", "0"}));
    EXPECT_EQ(r.divisionsByZero, 1);
}

TEST(EvalStep, OperatorsAndSigns) {
    Recorder r;
    const auto ctx = r.context();
    const struct {
        const char* text;
        const char* result;
    } cases[] = {
        {"-2^2", "4"},        {"2^3^2", "64"},
        {"8/2/2", "2"},       {"10-2-3", "5"},
        {"5--3", "8"},        {"2+-3", "-1"},
        {"(1+1)-2^2", "-2"},  {"2*-3^2", "18"},
        {"3 * 4", "12"},      {"sin(30)", "0.5"},
        {"1 2+1", "13"},      {"12.5", "12.5"},
        {"1+(2)3", "24"},     {"SQRT(8,-3)", "0.5"},
        {"COTA(0)", "90"},    {"LN(-2)", "0.693147180559945"},
        {"ABS(-2.5)", "2.5"}, {"LG(1000)", "3"},
        {"TANA(1)", "45"},    {"2^0.5", "1.414213562373095"},
        {"1E20+1", "1E20"},   {"99999999999*99999999999+1", "9.9999999998E21"},
    };
    for (const auto& c : cases) {
        auto s = steps(c.text, ctx);
        EXPECT_EQ(s.back(), c.result) << c.text;
    }
}

TEST(EvalStep, Failures) {
    Recorder r;
    const auto ctx = r.context();
    for (const char* t : {"COT(0)", "LN(0)", "SIN()", "2+SIN(", "(2)3", "1/SQRT(4,0)", "0^-1",
                          "SINA(2)", "1.2.3+1", "5+", "+5", "2)"}) {
        EXPECT_EQ(steps(t, ctx).back(), kInvalidExpression) << t;
    }
    EXPECT_EQ(steps("SECA(0)", ctx), (Steps{"INF", "INF"}));
    // With two minus signs the root check is strict and the negative index is refused.
    auto s = steps("1-SQRT(8,-3)", ctx);
    EXPECT_EQ(s.back(), "1-SQRT(无效的表达式!)");
}

TEST(EvalStep, ErrorBoxOnlyWhenAsked) {
    Recorder r;
    EXPECT_EQ(EvalStep("COT(0)", false, r.context()), kInvalidExpression);
    EXPECT_EQ(r.errorBoxes, 0);
    EXPECT_EQ(EvalStep("COT(0)", true, r.context()), kInvalidExpression);
    EXPECT_EQ(r.errorBoxes, 1);
    // The content of a bracket is always stepped with errors shown.
    EXPECT_EQ(EvalStep("SIN(+30)", false, r.context()), "SIN(无效的表达式!)");
    EXPECT_EQ(r.errorBoxes, 2);
    // A number before a bracket is refused without a box.
    EXPECT_EQ(EvalStep("2(3)", true, r.context()), kInvalidExpression);
    EXPECT_EQ(r.errorBoxes, 2);
}

TEST(EvalStep, RadianMode) {
    Recorder r;
    EXPECT_EQ(steps("SIN(30)", r.context(false)).back(), "-0.988031624092862");
    EXPECT_EQ(steps("TANA(1)", r.context(false)).back(), "0.785398163397448");
}

// Random formulas of the kind the fast path takes: numbers (large values with an exponent,
// zeros to divide by, malformed ones), the four operations, brackets nested and side by side,
// and now and then a stray bracket, sign or operator.
class FormulaMaker {
public:
    explicit FormulaMaker(unsigned seed) : m_rng(seed) {}

    int pick(int n) { return static_cast<int>(m_rng() % static_cast<unsigned>(n)); }

    std::string number() {
        static const char* const numbers[] = {
            "0",   "1",       "2",           "3",        "7",    "10", "0.1",   "0.3",
            "2.5", "1234567", "99999999999", "0.000001", "1.",   ".5", "1.2.3", "123456789012",
            "",    "1E20",    "2.5E19",      "9E5",      "1E2E3"};
        return numbers[pick(static_cast<int>(std::size(numbers)))];
    }

    char op() { return "+-*/"[pick(4)]; }

    std::string formula(int depth) {
        std::string f;
        if (pick(4) == 0) f += '-';
        const int terms = 1 + pick(depth > 0 ? 4 : 10);
        for (int i = 0; i < terms; ++i) {
            if (i > 0) {
                f += op();
                if (pick(8) == 0) f += '-';
                if (pick(30) == 0) f += op();
            }
            if (depth < 3 && pick(3) == 0) {
                f += "(" + formula(depth + 1) + ")";
                if (pick(12) == 0) f += number(); // a number right after a group
            } else {
                f += number();
                if (pick(15) == 0) f += "(" + number() + ")"; // and right before one
            }
        }
        if (pick(20) == 0) f += op();
        return f;
    }

    // Mostly well formed, sometimes with a stray bracket, a space or a stray "E".
    std::string anyFormula() {
        std::string f = formula(0);
        auto at = [&] { return static_cast<size_t>(pick(static_cast<int>(f.size()) + 1)); };
        if (pick(15) == 0) f.insert(at(), 1, "()"[pick(2)]);
        if (pick(30) == 0) f.insert(at(), "()");
        if (pick(10) == 0) f.insert(at(), " ");
        if (pick(40) == 0) f.insert(at(), "E");
        return f;
    }

private:
    std::mt19937 m_rng;
};

// The fast evaluation must give exactly what stepping gives: the text, rounding at every step,
// and the divisions by zero and error boxes in their order.
TEST(EvaluateFormula, MatchesPlainStepping) {
    FormulaMaker make(20261215);
    for (int round = 0; round < 20000; ++round) {
        const std::string f = make.anyFormula();
        Recorder fast, slow;
        std::string a = evaluateFormula(f, fast.context());
        std::string b = evaluateByStepping(f, slow.context());
        ASSERT_EQ(a, b) << f;
        ASSERT_EQ(fast.events, slow.events) << f;
    }
}

// Brackets as the steps treat them: the group closed first goes first, its value joins the
// text around it, and a failure inside stops the evaluation where it stands.
TEST(EvaluateFormula, BracketsAsTheStepsTreatThem) {
    const struct {
        const char* formula;
        const char* result;
        const char* events;
    } cases[] = {
        {"(1)+(2)*(3)", "7", ""},
        {"((2+3)*(4-1))/5", "3", ""},
        {"1+(2)3", "24", ""},
        {"1-(2-5)", "4", ""},
        {"5+(-)3", "2", ""},
        {"(2)3", kInvalidExpression, ""},
        {"2(1/0)", kInvalidExpression, "d"},
        {"(1/0)+(2/0)", "0", "dd"},
        {"1+(1+)+(1/0)", "1+无效的表达式!+(1/0)", "b"},
        {"(9999999999*9999999999)*10", "9.999999998E20", ""},
    };
    for (const auto& c : cases) {
        Recorder r;
        EXPECT_EQ(evaluateFormula(c.formula, r.context()), c.result) << c.formula;
        EXPECT_EQ(r.events, c.events) << c.formula;
    }
}

// Tapes whose next text reaches back into the last one: a product takes the operand before it
// and its sign (1+--3 becomes 1+-12), a text that ends in an operator or a bare sign is not
// read on from, and a division by zero before is repeated with every evaluation.
TEST(GrowingFormula, ReadsOnOnlyWhereNothingBeforeCanChange) {
    const std::vector<std::vector<std::string>> tapes = {
        {"1+--3", "1+--3*-4", "1+--3*-4+2"},
        {"12+3", "12+3*4", "12+3*4-5", "12+3*4-5/2", "12+3*4-5/2+1"},
        {"2*", "2*-3", "2*-3-1"},
        {"5-", "5--3", "5--3*2"},
        {"8/0", "8/0+1", "8/0+1/0", "8/0+1/0*3"},
        {"1+", "1++2", "1++2*3"},
        {"99999999999*99999999999", "99999999999*99999999999+1E20",
         "99999999999*99999999999+1E20*2"},
    };
    for (const auto& texts : tapes) {
        GrowingFormula growing;
        for (const auto& tape : texts) {
            Recorder fast, slow;
            EXPECT_EQ(growing.evaluate(tape, fast.context()),
                      evaluateByStepping(tape, slow.context()))
                << tape;
            EXPECT_EQ(fast.events, slow.events) << tape;
        }
    }
}

// A tape keyed in scientific mode, evaluated after every operator key: reading on from the
// text before must give what stepping the whole text gives, also when the text starts again,
// stays the same or does not continue with an operator.
TEST(GrowingFormula, MatchesSteppingTheWholeText) {
    FormulaMaker make(7);
    for (int round = 0; round < 1000; ++round) {
        GrowingFormula growing;
        std::string tape = make.number();
        for (int key = 0; key < 40; ++key) {
            switch (make.pick(12)) {
            case 0: tape = make.number(); break;
            case 1: break;
            case 2: tape += make.op(); break;
            case 3: tape += make.number(); break;
            default:
                tape += make.op();
                if (make.pick(10) == 0) tape += '-';
                tape += make.number();
            }
            Recorder fast, slow;
            std::string a = growing.evaluate(tape, fast.context());
            std::string b = evaluateByStepping(tape, slow.context());
            ASSERT_EQ(a, b) << tape;
            ASSERT_EQ(fast.events, slow.events) << tape;
        }
    }
}

TEST(EvaluateFormula, LeavesFormulasWithoutOperationsAlone) {
    Recorder r;
    EXPECT_EQ(evaluateFormula("12.5", r.context()), "12.5");
    EXPECT_EQ(evaluateFormula("-7", r.context()), "-7");
    EXPECT_EQ(evaluateFormula("(5)", r.context()), "5");
    EXPECT_EQ(evaluateFormula("2*(3+4)", r.context()), "14");
    // A space before the sign makes the text look like an operation: one step tidies it.
    EXPECT_EQ(evaluateFormula(" -5", r.context()), "-5");
}

} // namespace
} // namespace tessaro
