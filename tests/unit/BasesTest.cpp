/*
 * Checks the conversions between decimal text and hexadecimal, octal and binary text, and the
 * range checks that turn a long double into a 64-bit integer. A table fixes the exact text of each
 * result, odd cases included, and a round trip then confirms that the two directions undo each
 * other for positive whole numbers. A conversion that fails gives an empty optional.
 */
#include "engine/Bases.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

using Conversion = std::optional<std::string> (*)(std::string_view);

// A function pointer does not convert return types, so this wrapper gives hexToDec the exact
// signature that the table needs.
std::optional<std::string> hexToDecOpt(std::string_view t) { return hexToDec(t); }

struct ConversionCase {
    const char* name;
    Conversion fn;
    const char* input;
    const char* expected; // nullptr: the conversion fails
};

TEST(Bases, ConvertTexts) {
    // Going from decimal drops the sign and the fraction: -26.7 becomes 26, then 1A. Coming back,
    // some foreign digits are tolerated: in 1G the G counts as 0, giving 16, and an octal 9 counts
    // as nine.
    const ConversionCase cases[] = {
        {"decToHex", decToHex, "0", "0."},
        {"decToHex", decToHex, "0.", "0."},
        {"decToHex", decToHex, "255", "FF"},
        {"decToHex", decToHex, "-26.7", "1A"},
        {"decToHex", decToHex, "0.5", "0"},
        {"decToHex", decToHex, "9223372036854775807", "7FFFFFFFFFFFFFFF"},
        {"decToHex", decToHex, "-9223372036854775808", "8000000000000000"},
        {"decToHex", decToHex, "9.3E18", nullptr},
        {"decToHex", decToHex, "......", nullptr},
        {"decToOct", decToOct, "15", "17"},
        {"decToOct", decToOct, "-8.9", "10"},
        {"decToOct", decToOct, "0.5", "0."},
        {"decToOct", decToOct, "4294967295", "37777777777"},
        {"decToBin", decToBin, "5", "101"},
        {"decToBin", decToBin, "2147483648", "10000000000000000000000000000000"},
        {"decToBin", decToBin, "abc", nullptr},
        {"hexToDec", hexToDecOpt, "FF", "255"},
        {"hexToDec", hexToDecOpt, "1A", "26"},
        {"hexToDec", hexToDecOpt, "", "0"},
        {"hexToDec", hexToDecOpt, "0.", "0."},
        {"hexToDec", hexToDecOpt, "1G", "16"},
        {"hexToDec", hexToDecOpt, "FFFFFFFFFFFFFF", "72057594037927935"},
        {"octToDec", octToDec, "17", "15"},
        {"octToDec", octToDec, "9", "9"},
        {"octToDec", octToDec, "1A", nullptr},
        {"octToDec", octToDec, "37777777777", "4294967295"},
        {"octToDec", octToDec, "", "0"},
        {"binToDec", binToDec, "101", "5"},
        {"binToDec", binToDec, "0", "0."},
        {"binToDec", binToDec, "1x", nullptr},
        {"binToDec", binToDec, "11111111111111", "16383"},
    };
    for (const auto& c : cases) {
        auto r = c.fn(c.input);
        if (c.expected) {
            ASSERT_TRUE(r) << c.name << "(" << c.input << ")";
            EXPECT_EQ(*r, c.expected) << c.name << "(" << c.input << ")";
        } else {
            // The message is built only when the check fails, which is when r does hold a value to
            // print.
            EXPECT_FALSE(r) << c.name << "(" << c.input << ") gave " << *r;
        }
    }
}

TEST(Bases, RoundTripWholeNumbers) {
    // Only positive whole numbers can return unchanged; the largest here is 2^56 - 1.
    for (const char* v :
         {"1", "7", "255", "4096", "65535", "2147483647", "4294967296", "72057594037927935"}) {
        for (NumberBase b : {NumberBase::Hex, NumberBase::Oct, NumberBase::Bin}) {
            auto there = fromDecimal(b, v);
            ASSERT_TRUE(there) << v;
            auto back = toDecimal(b, *there);
            ASSERT_TRUE(back) << v;
            EXPECT_EQ(*back, v) << baseName(b) << " " << *there;
        }
    }
}

TEST(Bases, IntegerRangeChecks) {
    EXPECT_EQ(truncToInt64(9223372036854775807.0L), 9223372036854775807LL);
    EXPECT_FALSE(truncToInt64(9223372036854775808.0L));
    EXPECT_EQ(truncToInt64(-9223372036854775808.0L), std::numeric_limits<long long>::min());
    EXPECT_FALSE(truncToInt64(-9223372036854775809.0L));
    EXPECT_EQ(truncToInt64(-7.9L), -7);
    // Halves go to the even neighbour: 2.5 gives 2, but 3.5 gives 4.
    EXPECT_EQ(roundToInt64(2.5L), 2);
    EXPECT_EQ(roundToInt64(-2.5L), -2);
    EXPECT_EQ(roundToInt64(3.5L), 4);
    EXPECT_FALSE(roundToInt64(1e19L));
}

} // namespace
} // namespace tessaro
