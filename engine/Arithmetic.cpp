#include "engine/Arithmetic.h"

#include "engine/Bases.h"
#include "engine/CalcState.h"

#include <cmath>
#include <cstdint>

namespace tessaro {
namespace {

std::optional<long double> finite(long double r) {
    if (!std::isfinite(r)) return std::nullopt;
    return r;
}

std::optional<long double> bitwise(int code, long double a, long double b) {
    auto i = truncToInt64(a);
    auto j = truncToInt64(b);
    if (!i || !j) return std::nullopt;
    auto ui = static_cast<uint64_t>(*i);
    auto uj = static_cast<uint64_t>(*j);
    uint64_t r = 0;
    switch (code) {
    case OpOr: r = ui | uj; break;
    case OpAnd: r = ui & uj; break;
    case OpXor: r = ui ^ uj; break;
    case OpShl:
    case OpShr:
        // Every bit leaves the 64-bit pattern from 64 places on; a negative count has no
        // meaning and fails like any other invalid operation.
        if (*j < 0) return std::nullopt;
        if (*j >= 64) r = 0;
        else r = code == OpShl ? ui << *j : ui >> *j;
        break;
    default: return std::nullopt;
    }
    return static_cast<long double>(static_cast<int64_t>(r));
}

} // namespace

std::optional<long double> generalPower(long double a, long double p) {
    if (p == 0) return 1.0L;
    if (a == 0 && p > 0) return 0.0L;
    if (p == std::trunc(p) && std::fabs(p) <= 2147483647.0L) {
        // Square and multiply: the same repeated product, in at most 62 multiplications.
        auto n = static_cast<long long>(std::fabs(p));
        long double result = 1, base = a;
        while (n > 0) {
            if (n & 1) result *= base;
            n >>= 1;
            if (n > 0) base *= base;
        }
        if (p < 0) {
            if (result == 0) return std::nullopt;
            result = 1 / result;
        }
        return finite(result);
    }
    if (a <= 0) return std::nullopt;
    return finite(std::exp(p * std::log(a)));
}

std::optional<long double> computeOperation(int code, long double a, long double b) {
    switch (code) {
    case OpAdd: return finite(a + b);
    case OpSub: return finite(a - b);
    case OpMul: return finite(a * b);
    case OpDiv:
        if (b == 0) return std::nullopt;
        return finite(a / b);
    case OpPower: return generalPower(a, b);
    case OpRoot: {
        if (b == 0) return std::nullopt;
        auto r = generalPower(std::fabs(a), 1 / b);
        if (!r) return std::nullopt;
        return a < 0 ? -*r : *r;
    }
    case OpMod:
        if (a == 0) return 0.0L;
        if (b == 0) return std::nullopt;
        return std::fmod(std::fabs(a), std::fabs(b));
    case OpOr:
    case OpAnd:
    case OpXor:
    case OpShl:
    case OpShr: return bitwise(code, a, b);
    default: return std::nullopt;
    }
}

} // namespace tessaro
