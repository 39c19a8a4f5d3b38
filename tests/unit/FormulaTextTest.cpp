#include "engine/FormulaText.h"
#include "sim/Simulator.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

TEST(CleanFormula, RemovesNotesAndEmptyBracketsAndInsertsProducts) {
    EXPECT_EQ(cleanFormula("3〔长度〕*25〔宽度〕+45〔梁东西方向长度〕*25〔个数〕"), "3*25+45*25");
    EXPECT_EQ(cleanFormula("2(3)4(5)6"), "2*(3)*4*(5)*6");
    EXPECT_EQ(cleanFormula("(2)(3)"), "(2)(3)");
    EXPECT_EQ(cleanFormula(" 1 + 2 "), "1+2");
    EXPECT_EQ(cleanFormula("1+()2"), "1+2");
    EXPECT_EQ(cleanFormula("(())"), "()");
    EXPECT_EQ(cleanFormula("2.(3)"), "2.*(3)");
    EXPECT_EQ(cleanFormula("长度"), "");
}

// The full-width forms U+FF01 to U+FF5E count as their ASCII characters; the code points on
// either side of that block, and a form cut off at the end of the text, still vanish.
TEST(CleanFormula, ReadsFullWidthFormsAsAscii) {
    const struct {
        const char* text;
        const char* clean;
    } cases[] = {
        {"SQRT(8，3)", "SQRT(8,3)"},
        {"2＋3", "2+3"},
        {"（１２－３）＊４／５＾２", "(12-3)*4/5^2"},
        {"ｓｉｎ（３０）", "sin(30)"},
        {"３〔长度〕＊２５〔宽度〕", "3*25"},
        {"！～", "!~"},
        {"1+2\xEF\xBC\x80\xEF\xBD\x9F", "1+2"},
        {"1＋\xEF\xBC", "1+"},
        {"1　2", "12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cleanFormula(c.text), c.clean) << c.text;
}

TEST(CollectFormula, JoinsLooseNumbers) {
    const struct {
        const char* selection;
        char joiner;
        const char* formula;
    } cases[] = {
        {"12 30 8", '+', "12+30+8"},
        {"12 30 8", '*', "12*30*8"},
        {"1,234.5", '+', "1+234.5"},
        {"5 * 3", '+', "5*3"},
        {"=(2+3)*4;", '+', "(2+3)*4"},
        {"  \t\n", '+', ""},
        {"abc", '+', ""},
        {"-5 3", '+', "-5+3"},
        {"5 - 3", '+', "5+-3"},
        {"1----2", '+', "1---2"},
        {"合计：12元，8元", '+', "12+8"},
        {"3+*4", '+', "3*4"},
        {"7.", '+', "7"},
        {"１２＋３", '+', "12+3"},
        {"１２　３４，５", '*', "12*34*5"},
        {"合计：１２元，８元", '+', "12+8"},
        {"＝（２＋３）＊４；", '+', "(2+3)*4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(collectFormula(c.selection, c.joiner), c.formula) << c.selection;
    EXPECT_EQ(captureJoiner("1"), '+');
    EXPECT_EQ(captureJoiner("2"), '-');
    EXPECT_EQ(captureJoiner("3"), '*');
    EXPECT_EQ(captureJoiner("4"), '/');
}

// A selection larger than 64 KiB is read whole: no number is cut and none is lost.
TEST(Grab, SumsASelectionBeyondSixtyFourKilobytes) {
    std::string selection;
    for (int i = 0; i < 30000; ++i)
        selection += "1.5\t";
    ASSERT_GT(selection.size(), 65535u);
    sim::Options options;
    sim::Simulator sim(options);
    sim.calculator().grab(selection);
    EXPECT_EQ(sim.calculator().state().resultText, "45000");
}

} // namespace
} // namespace tessaro
