#pragma once
// Turning typed or grabbed text into a formula for the evaluator.
#include <string>
#include <string_view>

namespace tessaro {

// The formula panel's cleaning: full-width forms become ASCII (＋ is +), spaces and every
// other non-ASCII byte (notes in Chinese) go, empty "()" pairs go, and "*" is put between a
// number and a bracket: 2(3)4 becomes 2*(3)*4.
std::string cleanFormula(std::string_view text);

// True when every character after the first is a digit or a point.
bool onlyDigitsAfterFirst(std::string_view text);

// A formula from a grabbed selection, full-width forms read as ASCII: numbers, brackets and
// operators are kept, and every run of other characters between two numbers becomes one
// `joiner`. Empty when nothing usable is left after trimming.
std::string collectFormula(std::string_view selection, char joiner);

// The joining operator of the setting Device_capture: "1" +, "2" -, "3" *, "4" /.
char captureJoiner(std::string_view setting);

} // namespace tessaro
