#pragma once
// Text conversions between decimal and the other number bases. Texts in hexadecimal, octal and
// binary are whole, non-negative numbers; "0" and "0." always convert to "0.".
#include <optional>
#include <string>
#include <string_view>

namespace tessaro {

enum class NumberBase { Dec, Hex, Oct, Bin };

const char* baseName(NumberBase b);

// Decimal to base: the text is read as a number, truncated toward zero to a signed 64-bit
// integer and written as its magnitude. Fails when the text is not a number or the value lies
// outside the signed 64-bit range.
std::optional<std::string> decToHex(std::string_view t);
std::optional<std::string> decToOct(std::string_view t);
std::optional<std::string> decToBin(std::string_view t);

// Base to decimal. Hexadecimal counts any character that is not a digit as 0 in its place;
// octal and binary fail on a character that is not a decimal digit.
std::string hexToDec(std::string_view t);
std::optional<std::string> octToDec(std::string_view t);
std::optional<std::string> binToDec(std::string_view t);

// The conversion from `base` to decimal and back; decimal passes through unchanged.
std::optional<std::string> toDecimal(NumberBase base, std::string_view t);
std::optional<std::string> fromDecimal(NumberBase base, std::string_view t);

// Truncates toward zero into the signed 64-bit range, if it fits.
std::optional<long long> truncToInt64(long double v);
// Rounds half to even into the signed 64-bit range, if it fits.
std::optional<long long> roundToInt64(long double v);

} // namespace tessaro
