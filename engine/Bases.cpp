/*
 * Converts number texts between decimal and the bases 16, 8 and 2, with decimal as the hub:
 * toDecimal and fromDecimal pick the routine by base. Towards another base the text becomes a long
 * double, then a truncated 64-bit integer, then digits of its magnitude, so the sign is lost. Back
 * to decimal, the digits are summed in a long double. Failures travel as empty optionals.
 */
#include "engine/Bases.h"

#include "engine/NumberText.h"

#include <cmath>

namespace tessaro {
namespace {

bool isZeroText(std::string_view t) { return t == "0" || t == "0."; }

// 2^63 itself does not fit a signed 64-bit integer but -2^63 does, hence the checks with < below
// and >= above.
constexpr long double kTwo63 = 9223372036854775808.0L;

// Digits come out lowest first and go in at the front: 26 in base 16 gives A, then 1, so "1A". The
// do loop makes zero give "0" and not an empty text.
std::string digitsOf(unsigned long long m, unsigned radix) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string s;
    do {
        s.insert(s.begin(), kDigits[m % radix]);
        m /= radix;
    } while (m != 0);
    return s;
}

// Magnitude of the decimal text truncated to a signed 64-bit integer.
std::optional<unsigned long long> magnitudeOf(std::string_view t) {
    auto v = readNumber(t);
    if (!v) return std::nullopt;
    auto n = truncToInt64(*v);
    if (!n) return std::nullopt;
    // Negating in unsigned arithmetic also covers -2^63, whose magnitude has no signed 64-bit
    // counterpart.
    return *n < 0 ? 0ULL - static_cast<unsigned long long>(*n)
                  : static_cast<unsigned long long>(*n);
}

std::optional<std::string> decToRadix(std::string_view t, unsigned radix, bool zeroWithPoint) {
    if (isZeroText(t)) return std::string("0.");
    auto m = magnitudeOf(t);
    if (!m) return std::nullopt;
    // A fraction such as 0.5 gets past the text test and truncates to zero here; octal and binary
    // then give "0.", hexadecimal "0".
    if (*m == 0 && zeroWithPoint) return std::string("0.");
    return digitsOf(*m, radix);
}

std::optional<std::string> radixToDec(std::string_view t, unsigned radix) {
    if (isZeroText(t)) return std::string("0.");
    long double sum = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        // Each digit shifts the sum one place: "101" in base 2 runs through 1, 2 and 5.
        sum = sum * radix + (c - '0');
    }
    return formatPlain(sum);
}

} // namespace

const char* baseName(NumberBase b) {
    switch (b) {
    case NumberBase::Dec: return "Dec";
    case NumberBase::Hex: return "Hex";
    case NumberBase::Oct: return "Oct";
    case NumberBase::Bin: return "Bin";
    }
    return "Dec";
}

std::optional<long long> truncToInt64(long double v) {
    // NaN would pass both range comparisons below, and casting it to an integer is undefined.
    if (!std::isfinite(v)) return std::nullopt;
    long double t = std::trunc(v);
    if (t < -kTwo63 || t >= kTwo63) return std::nullopt;
    return static_cast<long long>(t);
}

std::optional<long long> roundToInt64(long double v) {
    if (!std::isfinite(v)) return std::nullopt;
    long double r = std::nearbyintl(v);
    // The range is tested after rounding, since rounding up can itself reach 2^63.
    if (r < -kTwo63 || r >= kTwo63) return std::nullopt;
    return static_cast<long long>(r);
}

std::optional<std::string> decToHex(std::string_view t) { return decToRadix(t, 16, false); }
std::optional<std::string> decToOct(std::string_view t) { return decToRadix(t, 8, true); }
std::optional<std::string> decToBin(std::string_view t) { return decToRadix(t, 2, true); }

std::string hexToDec(std::string_view t) {
    if (isZeroText(t)) return "0.";
    long double sum = 0;
    for (char c : t) {
        int d = 0;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        sum = sum * 16 + d;
    }
    return formatPlain(sum);
}

std::optional<std::string> octToDec(std::string_view t) { return radixToDec(t, 8); }
std::optional<std::string> binToDec(std::string_view t) { return radixToDec(t, 2); }

std::optional<std::string> toDecimal(NumberBase base, std::string_view t) {
    switch (base) {
    case NumberBase::Dec: return std::string(t);
    case NumberBase::Hex: return hexToDec(t);
    case NumberBase::Oct: return octToDec(t);
    case NumberBase::Bin: return binToDec(t);
    }
    return std::nullopt;
}

std::optional<std::string> fromDecimal(NumberBase base, std::string_view t) {
    switch (base) {
    case NumberBase::Dec: return std::string(t);
    case NumberBase::Hex: return decToHex(t);
    case NumberBase::Oct: return decToOct(t);
    case NumberBase::Bin: return decToBin(t);
    }
    return std::nullopt;
}

} // namespace tessaro
