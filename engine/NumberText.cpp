#include "engine/NumberText.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace tessaro {
namespace {

// A finite value as decimal digits: value = 0.digits × 10^pointPos, digits without leading
// zeros (empty for zero).
struct Decimal {
    bool negative = false;
    std::string digits;
    int pointPos = 0;

    bool isZero() const { return digits.empty(); }
};

Decimal toDecimal(long double x) {
    Decimal d;
    d.negative = std::signbit(x);
    if (x == 0) return d;
    // 40 significant digits are twice what any rounding below looks at, so a dropped
    // "5" is a true half only when the value really is one.
    char buf[128];
    auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 39);
    std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
    size_t e = s.find('e');
    d.digits.reserve(40);
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.') d.digits.push_back(s[i]);
    int exp10 = 0;
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+'), s.data() + s.size(), exp10);
    d.pointPos = exp10 + 1;
    return d;
}

void stripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty()) d.pointPos = 0;
}

// Keeps the first `keep` digits; a dropped first digit of 5 or more rounds away from zero.
void roundToDigits(Decimal& d, int keep) {
    if (d.isZero() || keep >= static_cast<int>(d.digits.size())) {
        stripTrailingZeros(d);
        return;
    }
    if (keep < 0) {
        d.digits.clear();
        d.pointPos = 0;
        return;
    }
    bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9')
            d.digits[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        }
    }
    stripTrailingZeros(d);
}

// First to the significant digits, then to the decimals, each with a dropped 5 rounding away
// from zero: a value read from "0.005" sits a hair below the half in binary, yet its 18 digits
// are 0.005000..., so it rounds to 0.01 as its text says.
Decimal rounded(long double x, int maxSignificant, int maxDecimals) {
    Decimal d = toDecimal(x);
    if (!d.isZero()) roundToDigits(d, maxSignificant);
    if (!d.isZero()) roundToDigits(d, d.pointPos + maxDecimals);
    return d;
}

std::string exponentForm(const Decimal& d) {
    std::string s = d.negative ? "-" : "";
    s += d.digits[0];
    if (d.digits.size() > 1) {
        s += '.';
        s.append(d.digits, 1);
    }
    s += 'E';
    s += std::to_string(d.pointPos - 1);
    return s;
}

std::string fixedForm(const Decimal& d, bool grouped, int minDecimals = 0) {
    std::string intPart, frac;
    for (int i = 0; i < d.pointPos; ++i)
        intPart += i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(i)] : '0';
    if (intPart.empty()) intPart.push_back('0');
    if (d.pointPos < 0) frac.assign(static_cast<size_t>(-d.pointPos), '0');
    if (static_cast<int>(d.digits.size()) > std::max(d.pointPos, 0))
        frac.append(d.digits, static_cast<size_t>(std::max(d.pointPos, 0)));
    if (static_cast<int>(frac.size()) < minDecimals)
        frac.append(static_cast<size_t>(minDecimals) - frac.size(), '0');
    if (grouped) {
        std::string g;
        int n = static_cast<int>(intPart.size());
        for (int i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0) g += ',';
            g += intPart[static_cast<size_t>(i)];
        }
        intPart = std::move(g);
    }
    std::string s = d.negative && !d.isZero() ? "-" : "";
    s += intPart;
    if (!frac.empty()) s += '.' + frac;
    return s;
}

locale_t cLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", nullptr);
    return loc;
}

} // namespace

std::optional<long double> readNumber(std::string_view t) {
    size_t i = 0, n = t.size();
    if (i < n && t[i] == '-') ++i;
    size_t mantissaDigits = 0;
    while (i < n && t[i] >= '0' && t[i] <= '9')
        ++i, ++mantissaDigits;
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && t[i] >= '0' && t[i] <= '9')
            ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (i < n && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < n && t[i] >= '0' && t[i] <= '9')
            ++i, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    std::string z(t);
    errno = 0;
    long double v = strtold_l(z.c_str(), nullptr, cLocale());
    if (errno == ERANGE && std::isinf(v)) return std::nullopt;
    return v;
}

long double readNumberOr0(std::string_view text) { return readNumber(text).value_or(0.0L); }

std::string formatPlain(long double x) {
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
    Decimal d = rounded(x, 18, 15);
    if (d.isZero()) return "0";
    if (d.pointPos <= 18) return fixedForm(d, false);
    Decimal g = toDecimal(x);
    roundToDigits(g, 15);
    return exponentForm(g);
}

std::string formatGeneral15(long double x) {
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
    Decimal d = toDecimal(x);
    roundToDigits(d, 15);
    if (d.isZero()) return "0";
    if (d.pointPos > 15 || d.pointPos < -4) return exponentForm(d);
    return fixedForm(d, false);
}

std::string formatFixed(long double x, int maxDecimals, bool grouped) {
    if (!std::isfinite(x)) return formatPlain(x);
    return fixedForm(rounded(x, 18, maxDecimals), grouped);
}

std::string formatTwoDecimals(long double x) {
    if (!std::isfinite(x)) return formatPlain(x);
    return fixedForm(rounded(x, 18, 2), false, 2);
}

long double roundDecimals(long double x, int decimals) {
    long double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // nearbyintl rounds a half to the even neighbour; beyond 2^63 the scaled value is whole
    // already, so the rounding changes nothing there instead of overflowing.
    return std::nearbyintl(x * scale) / scale;
}

} // namespace tessaro
