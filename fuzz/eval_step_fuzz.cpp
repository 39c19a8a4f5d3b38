// EvalStep on any text: no crash, and the fast evaluations agree with plain stepping: the whole
// text in one pass, and its beginnings up to each operator read on one from the other, as the
// tape line grows in scientific mode. The divisions by zero and error boxes must come in the
// same order.
#include "engine/EvalStep.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct Events {
    std::string seen; // "d" a division by zero, "b" an error box
    tessaro::EvalContext context(bool degrees) {
        tessaro::EvalContext ctx;
        ctx.degrees = degrees;
        ctx.onDivisionByZero = [this] { seen += 'd'; };
        ctx.showErrorBox = [this] { seen += 'b'; };
        return ctx;
    }
};

void agree(const std::string& fast, const Events& fastEvents, std::string_view text, bool degrees) {
    Events slowEvents;
    std::string slow = tessaro::evaluateByStepping(text, slowEvents.context(degrees));
    if (fast != slow || fastEvents.seen != slowEvents.seen) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    const bool degrees = size % 2 == 0;
    Events any;
    (void)tessaro::EvalStep(text, true, any.context(degrees));
    if (size < 512) {
        Events fastEvents;
        std::string fast = tessaro::evaluateFormula(text, fastEvents.context(degrees));
        agree(fast, fastEvents, text, degrees);
    }
    if (size < 256) {
        tessaro::GrowingFormula growing;
        for (size_t end = 1; end <= size; ++end) {
            const bool beforeOperator =
                end == size || std::string_view("+-*/").find(text[end]) != std::string_view::npos;
            if (!beforeOperator) continue;
            const std::string_view tape = std::string_view(text).substr(0, end);
            Events fastEvents;
            std::string fast = growing.evaluate(tape, fastEvents.context(degrees));
            agree(fast, fastEvents, tape, degrees);
        }
    }
    return 0;
}
