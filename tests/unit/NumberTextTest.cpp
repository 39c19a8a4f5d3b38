/*
 * Checks how long double values become text and how text becomes a number again, mostly through
 * tables of an input and its expected result. The writers differ in when they use an exponent and
 * how many digits they keep, so one value can have several right texts: 1e20 is 1E20 in one and a
 * row of grouped digits in another. Reading is strict, and one test joins both directions by
 * writing, reading and writing again.
 */
#include "engine/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tessaro {
namespace {

struct FormatCase {
    long double value;
    const char* text;
};

// Two limits hold together, 15 decimals and 18 significant digits, and the tighter one decides.
// 123456.123456789012345 spends 6 digits before the point and so keeps 12 after it. A result that
// rounds to zero loses its minus sign.
TEST(FormatPlain, WritesFixedBelowTenToTheEighteen) {
    const FormatCase cases[] = {
        {0.0L, "0"},
        {-0.0L, "0"},
        {15.0L, "15"},
        {2.5L, "2.5"},
        {-0.125L, "-0.125"},
        {1.0L / 3.0L, "0.333333333333333"},
        {2.0L / 3.0L, "0.666666666666667"},
        {0.1L + 0.2L, "0.3"},
        {123456789012345678.0L, "123456789012345678"},
        {999999999999999999.0L, "999999999999999999"},
        {-999999999999999999.0L, "-999999999999999999"},
        {123456.123456789012345L, "123456.123456789012"},
        // 18 significant digits win over 15 decimals.
        {1234567890.123456789L, "1234567890.12345679"},
        // 15 decimals win over 18 significant digits.
        {0.1234567890123456789L, "0.123456789012346"},
        // An exact half at the 16th decimal rounds away from zero: 2^-16 = 0.0000152587890625.
        {1.0L / 65536.0L, "0.000015258789063"},
        {-1.0L / 65536.0L, "-0.000015258789063"},
        {std::ldexp(1.0L, -50), "0.000000000000001"},
        {std::ldexp(1.0L, -51), "0"},
        {-1e-20L, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatPlain(c.value), c.text) << static_cast<double>(c.value);
}

// The exponent form keeps 15 significant digits where the fixed form keeps 18. 1e4000 needs a long
// double with a wider exponent range than double.
TEST(FormatPlain, WritesAnExponentFromTenToTheEighteen) {
    const FormatCase cases[] = {
        {1234567890123456789.0L, "1.23456789012346E18"},
        {1e18L, "1E18"},
        {1e20L, "1E20"},
        {1.5e19L, "1.5E19"},
        {-2.5e30L, "-2.5E30"},
        {9223372036854775807.0L, "9.22337203685478E18"},
        // Rounding to 18 digits carries into the 19th: the value is then written with an exponent.
        {999999999999999999.5L, "1E18"},
        {1e4000L, "1E4000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatPlain(c.value), c.text);
}

TEST(FormatPlain, NamesValuesThatAreNotFinite) {
    EXPECT_EQ(formatPlain(std::numeric_limits<long double>::infinity()), "INF");
    EXPECT_EQ(formatPlain(-std::numeric_limits<long double>::infinity()), "-INF");
    EXPECT_EQ(formatPlain(std::numeric_limits<long double>::quiet_NaN()), "NAN");
}

TEST(FormatPlain, ReadsBackToTheSameText) {
    for (long double v : {0.1L, 1.0L / 7, 123456789.987654321L, 1e17L + 3, -42.125L, 7.5e-10L}) {
        std::string t = formatPlain(v);
        auto back = readNumber(t);
        ASSERT_TRUE(back) << t;
        // Texts are compared, not values: 1/7 is written as 0.142857142857143, which reads back as
        // a different long double.
        EXPECT_EQ(formatPlain(*back), t);
    }
}

// The table brackets both switches: 0.00001 stays fixed and 0.000001 does not; 15 integer digits
// stay fixed and 16 do not.
TEST(FormatGeneral15, SwitchesToExponentOutsideItsRange) {
    const FormatCase cases[] = {
        {0.0L, "0"},
        {3.14L, "3.14"},
        {0.00001L, "0.00001"},
        {0.000001L, "1E-6"},
        {-0.0000015L, "-1.5E-6"},
        {123456789012345.0L, "123456789012345"},
        {1234567890123456.0L, "1.23456789012346E15"},
        {1.5e20L, "1.5E20"},
        {2.0L / 3.0L, "0.666666666666667"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatGeneral15(c.value), c.text);
}

TEST(FormatFixed, GroupsTheIntegerDigits) {
    EXPECT_EQ(formatFixed(1234567.5L, 15, true), "1,234,567.5");
    EXPECT_EQ(formatFixed(-1234.0L, 15, true), "-1,234");
    EXPECT_EQ(formatFixed(123.0L, 15, true), "123");
    EXPECT_EQ(formatFixed(0.0L, 15, true), "0");
    EXPECT_EQ(formatFixed(1e20L, 15, true), "100,000,000,000,000,000,000");
    // 22 decimals are asked for, but only 18 digits are written.
    EXPECT_EQ(formatFixed(1.0L / 3.0L, 22, true), "0.333333333333333333");
    EXPECT_EQ(formatFixed(1234.5L, 15, false), "1234.5");
}

TEST(FormatTwoDecimals, AlwaysWritesTwoDecimals) {
    EXPECT_EQ(formatTwoDecimals(1435.75L), "1435.75");
    EXPECT_EQ(formatTwoDecimals(15.0L), "15.00");
    EXPECT_EQ(formatTwoDecimals(0.125L), "0.13");
    EXPECT_EQ(formatTwoDecimals(-0.001L), "0.00");
    EXPECT_EQ(formatTwoDecimals(-2.5L), "-2.50");
    EXPECT_EQ(formatTwoDecimals(1.5e20L), "150000000000000000000.00");
    // Decimal halves round as their text reads, whichever side of it the binary value lies.
    EXPECT_EQ(formatTwoDecimals(0.005L), "0.01");
    EXPECT_EQ(formatTwoDecimals(2.675L), "2.68");
    EXPECT_EQ(formatTwoDecimals(1.005L), "1.01");
}

TEST(RoundDecimals, RoundsHalfToEven) {
    // An exact half goes to the even neighbour here, while formatTwoDecimals takes 0.125 up to
    // 0.13.
    EXPECT_EQ(roundDecimals(2.5L, 0), 2.0L);
    EXPECT_EQ(roundDecimals(3.5L, 0), 4.0L);
    EXPECT_EQ(roundDecimals(-3.5L, 0), -4.0L);
    EXPECT_EQ(formatGeneral15(roundDecimals(3.14159L, 2)), "3.14");
    // Beyond 2^63 after scaling the value is whole already and stays as it is.
    EXPECT_EQ(formatGeneral15(roundDecimals(12345.678L, 15)), "12345.678");
}

TEST(ReadNumber, AcceptsTheNumberGrammar) {
    const struct {
        const char* text;
        long double value;
    } cases[] = {
        {"12", 12},      {"-12", -12},        {"5.", 5},     {".5", 0.5}, {"0.", 0},
        {"1E20", 1e20L}, {"1.5E-3", 1.5e-3L}, {"2e+2", 200}, {"-0", 0},   {"1E-5000", 0},
    };
    for (const auto& c : cases) {
        auto v = readNumber(c.text);
        ASSERT_TRUE(v) << c.text;
        // "-0" passes against 0 because the two compare equal, so its sign is not checked.
        // "1E-5000" is too small for a long double and reads as 0.
        EXPECT_EQ(*v, c.value) << c.text;
    }
}

TEST(ReadNumber, RefusesEverythingElse) {
    // "1E5000" has the right form but is too large, so it is refused, while its tiny counterpart
    // is accepted.
    for (const char* t : {"", "-", ".", "-.", "1.2.3", "+5", " 5", "5 ", "1E", "1E+", "abc",
                          "......", "0x10", "1,000", "--5", "1E5000", "INF", "NAN", "5-"}) {
        EXPECT_FALSE(readNumber(t)) << t;
    }
    // A refusal becomes 0 here, so the caller cannot tell it from a text that really says 0.
    EXPECT_EQ(readNumberOr0("......"), 0.0L);
    EXPECT_EQ(readNumberOr0("7.25"), 7.25L);
}

} // namespace
} // namespace tessaro
