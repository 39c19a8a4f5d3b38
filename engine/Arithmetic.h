#pragma once
// The two-operand operations of `pendingOp`, on extended values. Every failure (division by
// zero, a result beyond the extended range, an operand outside the 64-bit range of the bitwise
// operations, a negative shift count) gives no value.
#include "engine/CalcState.h"

#include <optional>

namespace tessaro {

std::optional<long double> computeOperation(PendingOp code, long double a, long double b);

// a raised to p: 1 for p = 0, 0 for a zero base and p > 0, a repeated product for a whole p up
// to 2147483647 in magnitude (the literal loop up to 2^20, above that a square and multiply
// at least as close to the true power), otherwise exp(p·ln a), which needs a positive base.
std::optional<long double> generalPower(long double a, long double p);

} // namespace tessaro
