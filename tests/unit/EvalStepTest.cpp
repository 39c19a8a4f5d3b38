#include "engine/EvalStep.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tessaro {
namespace {

struct Recorder {
    int divisionsByZero = 0;
    int errorBoxes = 0;
    EvalContext context(bool degrees = true) {
        EvalContext ctx;
        ctx.degrees = degrees;
        ctx.onDivisionByZero = [this] { ++divisionsByZero; };
        ctx.showErrorBox = [this] { ++errorBoxes; };
        return ctx;
    }
};

// The texts of successive steps until one changes nothing or fails.
std::vector<std::string> steps(const std::string& text, const EvalContext& ctx, bool showErrors = false) {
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
        {"-2^2", "4"},         {"2^3^2", "64"},      {"8/2/2", "2"},    {"10-2-3", "5"},
        {"5--3", "8"},         {"2+-3", "-1"},       {"(1+1)-2^2", "-2"}, {"2*-3^2", "18"},
        {"3 * 4", "12"},       {"sin(30)", "0.5"},   {"1 2+1", "13"},   {"12.5", "12.5"},
        {"1+(2)3", "24"},      {"SQRT(8,-3)", "0.5"}, {"COTA(0)", "90"}, {"LN(-2)", "0.693147180559945"},
        {"ABS(-2.5)", "2.5"},  {"LG(1000)", "3"},    {"TANA(1)", "45"}, {"2^0.5", "1.414213562373095"},
        {"1E20+1", "1E20"},    {"99999999999*99999999999+1", "9.9999999998E21"},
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

// Random plain arithmetic: the fast evaluation must give exactly what stepping gives,
// rounding at every step and divisions by zero included.
TEST(EvaluateFormula, MatchesPlainStepping) {
    std::mt19937 rng(20261215);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char* numbers[] = {"0", "1", "2", "3", "7", "10", "0.1", "0.3", "2.5", "1234567", "99999999999",
                             "0.000001", "1.", ".5", "1.2.3", "123456789012", ""};
    const char ops[] = {'+', '-', '*', '/'};
    for (int round = 0; round < 4000; ++round) {
        std::string f;
        if (pick(4) == 0) f += '-';
        int terms = 1 + pick(12);
        for (int i = 0; i < terms; ++i) {
            if (i > 0) {
                f += ops[pick(4)];
                if (pick(8) == 0) f += '-';
                if (pick(30) == 0) f += ops[pick(4)];
            }
            f += numbers[pick(static_cast<int>(std::size(numbers)))];
        }
        if (pick(20) == 0) f += ops[pick(4)];
        if (pick(10) == 0) f.insert(static_cast<size_t>(pick(static_cast<int>(f.size()) + 1)), " ");
        Recorder fast, slow;
        std::string a = evaluateFormula(f, fast.context());
        std::string b = evaluateByStepping(f, slow.context());
        ASSERT_EQ(a, b) << f;
        ASSERT_EQ(fast.divisionsByZero, slow.divisionsByZero) << f;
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
