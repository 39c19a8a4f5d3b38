#include "engine/Arithmetic.h"

#include "engine/Bases.h"
#include "engine/CalcState.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tessaro {
namespace {

std::optional<long double> finite(long double r) {
    if (!std::isfinite(r)) return std::nullopt;
    return r;
}

std::optional<long double> bitwise(PendingOp code, long double a, long double b) {
    auto i = truncToInt64(a);
    auto j = truncToInt64(b);
    if (!i || !j) return std::nullopt;
    auto ui = static_cast<uint64_t>(*i);
    auto uj = static_cast<uint64_t>(*j);
    uint64_t r = 0;
    switch (code) {
    case PendingOp::Or: r = ui | uj; break;
    case PendingOp::And: r = ui & uj; break;
    case PendingOp::Xor: r = ui ^ uj; break;
    case PendingOp::Shl:
    case PendingOp::Shr:
        // Every bit leaves the 64-bit pattern from 64 places on; a negative count has no
        // meaning and fails like any other invalid operation.
        if (*j < 0) return std::nullopt;
        if (*j >= 64)
            r = 0;
        else
            r = code == PendingOp::Shl ? ui << *j : ui >> *j;
        break;
    default: return std::nullopt;
    }
    return static_cast<long double>(static_cast<int64_t>(r));
}

// Exponents up to this size are the literal repeated product: a loop of about a millisecond.
constexpr unsigned long long kLiteralProductLimit = 1ULL << 20;

// (hi + lo) · 2^exp with hi in [0.5, 1): lo carries the bits a single long double drops, and
// the separate exponent keeps the squares of a large power within range.
struct Wide {
    long double hi, lo;
    long long exp;
};

Wide normalised(long double hi, long double lo, long long exp) {
    int k = 0;
    hi = std::frexp(hi, &k);
    return {hi, std::ldexp(lo, -k), exp + k};
}

Wide times(const Wide& a, const Wide& b) {
    const long double p = a.hi * b.hi;
    const long double e = std::fma(a.hi, b.hi, -p) + (a.hi * b.lo + a.lo * b.hi);
    const long double hi = p + e;
    return normalised(hi, e - (hi - p), a.exp + b.exp);
}

// |a|^n by square and multiply on error-carrying values: about 2^-120 relative error before
// the final rounding, so the result is nearer the true power than the repeated product, whose
// error grows with n. A negative exponent takes the reciprocal of the base first, both parts,
// so that a power whose reciprocal lies outside the range still gives its value.
long double widePower(long double a, unsigned long long n, bool reciprocal) {
    Wide base = normalised(std::fabs(a), 0, 0);
    if (reciprocal) {
        const long double q = 1 / base.hi;
        base = normalised(q, std::fma(-q, base.hi, 1.0L) / base.hi, -base.exp);
    }
    Wide result{0.5L, 0, 1};
    for (;;) {
        if (n & 1) result = times(result, base);
        n >>= 1;
        if (n == 0) break;
        base = times(base, base);
    }
    // Beyond these exponents ldexp gives infinity or zero either way; the clamp keeps it an int.
    const long long e = std::clamp(result.exp, -40000LL, 40000LL);
    return std::ldexp(result.hi + result.lo, static_cast<int>(e));
}

} // namespace

std::optional<long double> generalPower(long double a, long double p) {
    if (p == 0) return 1.0L;
    if (a == 0 && p > 0) return 0.0L;
    if (p == std::trunc(p) && std::fabs(p) <= 2147483647.0L) {
        const auto n = static_cast<unsigned long long>(std::fabs(p));
        if (n > kLiteralProductLimit) {
            if (a == 0) return std::nullopt;
            const long double r = widePower(a, n, p < 0);
            return finite(a < 0 && (n & 1) ? -r : r);
        }
        long double product = 1;
        for (unsigned long long i = 1; i <= n; ++i) {
            product *= a;
            if (product == 0 || std::isinf(product)) {
                // The remaining factors only flip the sign, and each step on an infinity is slow.
                if (std::signbit(a) && (n - i) % 2 == 1) product = -product;
                break;
            }
        }
        if (p < 0) {
            if (product == 0) return std::nullopt;
            product = 1 / product;
        }
        return finite(product);
    }
    if (a <= 0) return std::nullopt;
    return finite(std::exp(p * std::log(a)));
}

std::optional<long double> computeOperation(PendingOp code, long double a, long double b) {
    switch (code) {
    case PendingOp::Add: return finite(a + b);
    case PendingOp::Sub: return finite(a - b);
    case PendingOp::Mul: return finite(a * b);
    case PendingOp::Div:
        if (b == 0) return std::nullopt;
        return finite(a / b);
    case PendingOp::Power: return generalPower(a, b);
    case PendingOp::Root: {
        if (b == 0) return std::nullopt;
        auto r = generalPower(std::fabs(a), 1 / b);
        if (!r) return std::nullopt;
        return a < 0 ? -*r : *r;
    }
    case PendingOp::Mod:
        if (a == 0) return 0.0L;
        if (b == 0) return std::nullopt;
        return std::fmod(std::fabs(a), std::fabs(b));
    case PendingOp::Or:
    case PendingOp::And:
    case PendingOp::Xor:
    case PendingOp::Shl:
    case PendingOp::Shr: return bitwise(code, a, b);
    default: return std::nullopt;
    }
}

} // namespace tessaro
