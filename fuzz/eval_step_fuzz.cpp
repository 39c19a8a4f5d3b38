// EvalStep on any text: no crash, and the fast evaluation agrees with plain stepping.
#include "engine/EvalStep.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    tessaro::EvalContext ctx;
    int divisions = 0;
    ctx.onDivisionByZero = [&] { ++divisions; };
    ctx.degrees = size % 2 == 0;
    (void)tessaro::EvalStep(text, true, ctx);
    if (size < 512) {
        int fastDivisions = 0;
        ctx.onDivisionByZero = [&] { ++fastDivisions; };
        std::string fast = tessaro::evaluateFormula(text, ctx);
        int slowDivisions = 0;
        ctx.onDivisionByZero = [&] { ++slowDivisions; };
        std::string slow = tessaro::evaluateByStepping(text, ctx);
        if (fast != slow) std::abort();
        if (fastDivisions != slowDivisions) std::abort();
    }
    return 0;
}
