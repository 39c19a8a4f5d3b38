/*
 * Checks computeOperation and generalPower against fixed tables and against a plain multiplication
 * loop. An empty optional stands for a result that is undefined or out of range, so each test
 * settles whether there is a value before it reads one. Values are compared exactly, except for
 * two roots that get a tolerance, and the tables rely on a long double with a 64-bit mantissa and
 * exponents far beyond those of double. The tests of whole powers split at 2^20, because below it
 * the rounding of every single product counts and above it only the final value does.
 */
#include "engine/Arithmetic.h"
#include "engine/CalcState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tessaro {
namespace {

// One row of the table; an empty expected means that computeOperation must give no value, not zero
// or infinity.
struct OperationCase {
    PendingOp code;
    long double a, b;
    std::optional<long double> expected;
};

TEST(Arithmetic, ComputesEveryOperation) {
    // Some rows pin a choice between plausible answers. Mod gives 1 for both -7 mod 2 and 7 mod
    // -2, where fmod would give -1 for the first and a floored modulo -1 for the second. A shift
    // count is cut, not rounded: 1024 shifted right by 3.9 is 1024 / 8 = 128. Shr fills with
    // zeros, so -1 shifted by 63 leaves 1.
    const OperationCase cases[] = {
        {PendingOp::Add, 12, 3, 15},
        {PendingOp::Sub, 1, 2, -1},
        {PendingOp::Mul, 15, 4, 60},
        {PendingOp::Div, 10, 4, 2.5L},
        {PendingOp::Div, 10, 0, std::nullopt},
        {PendingOp::Div, 0, 0, std::nullopt},
        {PendingOp::Mul, 1e4000L, 1e4000L, std::nullopt},
        {PendingOp::Power, 2, 10, 1024},
        {PendingOp::Power, 0, 0, 1},
        {PendingOp::Power, 0, 3, 0},
        {PendingOp::Power, 0, -1, std::nullopt},
        {PendingOp::Power, 2, -2, 0.25L},
        {PendingOp::Power, -2, 3, -8},
        {PendingOp::Power, -8, 0.5L, std::nullopt},
        {PendingOp::Power, 0, -0.5L, std::nullopt},
        {PendingOp::Power, 1, 2147483647, 1},
        {PendingOp::Power, 9, 99999, std::nullopt},
        {PendingOp::Root, -8, 3, -2},
        {PendingOp::Root, 16, 0.5L, 256},
        {PendingOp::Root, 8, 0, std::nullopt},
        {PendingOp::Mod, 7.5L, 2, 1.5L},
        {PendingOp::Mod, -7, 2, 1},
        {PendingOp::Mod, 7, -2, 1},
        {PendingOp::Mod, 0, 0, 0},
        {PendingOp::Mod, 5, 0, std::nullopt},
        {PendingOp::Or, 5, 2.9L, 7},
        {PendingOp::And, 6, 3, 2},
        {PendingOp::Xor, 6, 3, 5},
        {PendingOp::And, -1, 255, 255},
        {PendingOp::Or, 1e19L, 1, std::nullopt},
        {PendingOp::Shl, 1, 63, -9223372036854775807.0L - 1},
        {PendingOp::Shl, 1, 64, 0},
        {PendingOp::Shl, 1, 127, 0},
        {PendingOp::Shl, 1, 1000, 0},
        {PendingOp::Shl, 1, -1, std::nullopt},
        {PendingOp::Shr, -1, 1, 9223372036854775807.0L},
        {PendingOp::Shr, -1, 63, 1},
        {PendingOp::Shr, 1024, 3.9L, 128},
        {PendingOp::None, 1, 2, std::nullopt},
    };
    for (const auto& c : cases) {
        auto r = computeOperation(c.code, c.a, c.b);
        SCOPED_TRACE(testing::Message()
                     << "code " << static_cast<int>(c.code) << " a " << static_cast<double>(c.a)
                     << " b " << static_cast<double>(c.b));
        // Stops the test when only one side has a value; going on could read an empty expected.
        ASSERT_EQ(r.has_value(), c.expected.has_value());
        if (r) {
            EXPECT_EQ(*r, *c.expected);
        }
    }
}

TEST(Arithmetic, RootsAreCloseToTheirExactValue) {
    auto r = computeOperation(PendingOp::Root, 8, 3);
    ASSERT_TRUE(r);
    // Neighbouring doubles just above 2 lie about 4.4e-16 apart, so the tolerance allows an error
    // of about two steps.
    EXPECT_NEAR(static_cast<double>(*r), 2.0, 1e-15);
    // An even root of a negative number is not refused: it is the root of the magnitude with the
    // sign put back, here -sqrt(8).
    auto s = computeOperation(PendingOp::Root, -8, 2);
    ASSERT_TRUE(s);
    EXPECT_NEAR(static_cast<double>(*s), -2.8284271247461903, 1e-15);
}

// Up to 2^20 in magnitude a whole exponent is the literal repeated product, bit for bit, its
// reciprocal for a negative exponent.
TEST(GeneralPower, SmallWholeExponentsAreTheLiteralProduct) {
    // The reference multiplies first and divides once at the end. Multiplying by 1 / a at each
    // step would round differently and break the exact comparison.
    auto literal = [](long double a, long long p) -> std::optional<long double> {
        long double product = 1;
        for (long long i = 0; i < (p < 0 ? -p : p); ++i)
            product = product * a;
        if (p < 0) {
            // 0.1 to the -20000 ends here, its product having underflowed to zero. An overflow
            // does the reverse: 3 to the -20000 reaches infinity, and 1 / infinity is a valid 0.
            if (product == 0) return std::nullopt;
            product = 1 / product;
        }
        if (!std::isfinite(product)) return std::nullopt;
        return product;
    };
    // Bases near 1 up to the limit; the others leave the range on the way (overflow to
    // infinity, underflow to zero, the sign still alternating), where the loop is slow.
    const struct {
        std::vector<long double> bases;
        std::vector<long long> exponents;
    } groups[] = {
        {{1.0001L, -0.999999L, 1.000000001L, 0.9999999L},
         {1, 2, 3, 59, 1000, 100000, 1048575, 1048576, -1, -3, -59, -100000, -1048575, -1048576}},
        {{1.1L, -1.1L, 0.1L, -0.1L, 3, -7.5L, 1e-4000L, 0},
         {1, 2, 3, 59, 100, 1000, 20000, 20001, -1, -2, -59, -1000, -20000, -20001}},
    };
    for (const auto& g : groups) {
        for (long double a : g.bases) {
            for (long long p : g.exponents) {
                // Zero stays in the list for the negative exponents, where both sides must give no
                // value.
                if (a == 0 && p > 0) continue; // a zero base with a positive exponent is 0 by rule
                auto r = generalPower(a, static_cast<long double>(p));
                auto expected = literal(a, p);
                SCOPED_TRACE(testing::Message() << static_cast<double>(a) << "^" << p);
                ASSERT_EQ(r.has_value(), expected.has_value());
                if (r) {
                    EXPECT_EQ(*r, *expected);
                    // Zeros of either sign compare equal, so the sign needs its own check: -7.5 to
                    // the -20001 overflows to -infinity and its reciprocal is -0.
                    EXPECT_EQ(std::signbit(*r), std::signbit(*expected));
                }
            }
        }
    }
    // These constants do not come from the loop, so an error shared by the loop and generalPower
    // still shows.
    EXPECT_EQ(generalPower(1.1L, 59), 276.801490492198272619L);
    EXPECT_EQ(generalPower(1.0001L, 100000), 22015.4560485522985118L);
}

// Above 2^20 the power is the extended value nearest the true one (references computed with
// 80-digit decimal arithmetic from the exact value of each base), where the repeated product
// drifts by thousands of units in the last place.
TEST(GeneralPower, LargeWholeExponentsAreTheNearestValue) {
    // Two rows come close to the ends of the range: the result near 1.65E+4929 lies just below the
    // largest long double, and the one near 2.45E-4934 is already subnormal. The rows for -1 check
    // that the parity of a large exponent decides the sign, and the last two that an underflow is
    // the value 0, not a failure.
    const struct {
        long double a;
        long double p;
        long double expected;
    } cases[] = {
        {1.000000001L, 2000000000, 7.389056091774279036801396406652L},
        {1.000000001L, -2000000000, 1.353352833676862024985843193533E-1L},
        {0.9999999L, 2147483647, 5.444594621942748472724273656283E-94L},
        {-1.0000001L, 2147483647, -1.836644589199711606381126009334E+93L},
        {-1.0000001L, -2000000000, 1.383910365913593469629908772305E-87L},
        {1.0001L, 1048577, 3.442260163000308400977321788553E+45L},
        {1.00001L, 1135000000, 1.650910593788966878431989649432E+4929L},
        {1.00000001L, -1100000000, 1.670170170793840922848017833404E-5L},
        {0.999999999L, -2147483647, 8.563283029497074674460034179082L},
        {0.99999L, 1136000000, 2.454807763045520931416992632706E-4934L},
        {1, 2147483647, 1},
        {-1, 2147483647, -1},
        {-1, -2147483646, 1},
        {2, -1048577, 0},
        {0.5L, 1048577, 0},
    };
    for (const auto& c : cases) {
        auto r = generalPower(c.a, c.p);
        SCOPED_TRACE(testing::Message()
                     << static_cast<double>(c.a) << "^" << static_cast<double>(c.p));
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(*r, c.expected);
    }
    // Beyond the range, and the reciprocal of a zero base or of a power that underflows.
    EXPECT_FALSE(generalPower(2, 1048577));
    EXPECT_FALSE(generalPower(-3.7L, 2147483647));
    // The table accepts 0 for 0.5 to the 1048577; with the exponent negated the result would be
    // 2^1048577, which is out of range.
    EXPECT_FALSE(generalPower(0.5L, -1048577));
    EXPECT_FALSE(generalPower(0, -2000000000));
}

} // namespace
} // namespace tessaro
