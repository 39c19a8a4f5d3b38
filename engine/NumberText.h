#pragma once
// Numbers as the calculator writes and reads them. All formatting is locale independent:
// "." is the decimal point and "," the thousands separator whatever the user's locale.
#include <optional>
#include <string>
#include <string_view>

namespace tessaro {

// Reads "-12", "3.5", "5.", ".5", "1E20", "1.5E-3". Anything else is not a number.
// An overflowing value is not a number; an underflowing one reads as 0.
std::optional<long double> readNumber(std::string_view text);
// The reading "with fallback": a text that is not a number counts as 0.
long double readNumberOr0(std::string_view text);

// "##############0.###############": at most 18 significant digits and 15 decimals,
// fixed notation below 10^18, else 15 significant digits with an exponent ("1.5E19").
std::string formatPlain(long double x);

// General format with at most 15 significant digits: fixed for 0.00001 <= |x| < 10^15,
// otherwise "1E-6", "1.5E20".
std::string formatGeneral15(long double x);

// Fixed notation with at most 18 significant digits and `maxDecimals` decimals (trailing
// zeros dropped), integer digits grouped by three with "," when `grouped`. Never an exponent.
std::string formatFixed(long double x, int maxDecimals, bool grouped);

// "0.00": exactly two decimals, no grouping.
std::string formatTwoDecimals(long double x);

// Rounds half to even through the given number of decimals (0..15), as the display does.
long double roundDecimals(long double x, int decimals);

} // namespace tessaro
