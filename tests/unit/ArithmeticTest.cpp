#include "engine/Arithmetic.h"
#include "engine/CalcState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tessaro {
namespace {

struct OperationCase {
    int code;
    long double a, b;
    std::optional<long double> expected;
};

TEST(Arithmetic, ComputesEveryOperation) {
    const OperationCase cases[] = {
        {OpAdd, 12, 3, 15},
        {OpSub, 1, 2, -1},
        {OpMul, 15, 4, 60},
        {OpDiv, 10, 4, 2.5L},
        {OpDiv, 10, 0, std::nullopt},
        {OpDiv, 0, 0, std::nullopt},
        {OpMul, 1e4000L, 1e4000L, std::nullopt},
        {OpPower, 2, 10, 1024},
        {OpPower, 0, 0, 1},
        {OpPower, 0, 3, 0},
        {OpPower, 0, -1, std::nullopt},
        {OpPower, 2, -2, 0.25L},
        {OpPower, -2, 3, -8},
        {OpPower, -8, 0.5L, std::nullopt},
        {OpPower, 0, -0.5L, std::nullopt},
        {OpPower, 1, 2147483647, 1},
        {OpPower, 9, 99999, std::nullopt},
        {OpRoot, -8, 3, -2},
        {OpRoot, 16, 0.5L, 256},
        {OpRoot, 8, 0, std::nullopt},
        {OpMod, 7.5L, 2, 1.5L},
        {OpMod, -7, 2, 1},
        {OpMod, 7, -2, 1},
        {OpMod, 0, 0, 0},
        {OpMod, 5, 0, std::nullopt},
        {OpOr, 5, 2.9L, 7},
        {OpAnd, 6, 3, 2},
        {OpXor, 6, 3, 5},
        {OpAnd, -1, 255, 255},
        {OpOr, 1e19L, 1, std::nullopt},
        {OpShl, 1, 63, -9223372036854775807.0L - 1},
        {OpShl, 1, 64, 0},
        {OpShl, 1, 127, 0},
        {OpShl, 1, 1000, 0},
        {OpShl, 1, -1, std::nullopt},
        {OpShr, -1, 1, 9223372036854775807.0L},
        {OpShr, -1, 63, 1},
        {OpShr, 1024, 3.9L, 128},
        {OpNone, 1, 2, std::nullopt},
    };
    for (const auto& c : cases) {
        auto r = computeOperation(c.code, c.a, c.b);
        SCOPED_TRACE(testing::Message() << "code " << c.code << " a " << static_cast<double>(c.a)
                                        << " b " << static_cast<double>(c.b));
        ASSERT_EQ(r.has_value(), c.expected.has_value());
        if (r) {
            EXPECT_EQ(*r, *c.expected);
        }
    }
}

TEST(Arithmetic, RootsAreCloseToTheirExactValue) {
    auto r = computeOperation(OpRoot, 8, 3);
    ASSERT_TRUE(r);
    EXPECT_NEAR(static_cast<double>(*r), 2.0, 1e-15);
    auto s = computeOperation(OpRoot, -8, 2);
    ASSERT_TRUE(s);
    EXPECT_NEAR(static_cast<double>(*s), -2.8284271247461903, 1e-15);
}

} // namespace
} // namespace tessaro
