// Collecting a formula from a grabbed selection: no crash, and the formula starts and ends
// where it must.
#include "engine/EvalStep.h"
#include "engine/FormulaText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const char joiners[] = {'+', '-', '*', '/'};
    std::string f = tessaro::collectFormula(text, joiners[data[0] % 4]);
    if (!f.empty()) {
        char first = f.front(), last = f.back();
        if (!(first == '(' || first == ')' || first == '-' || (first >= '0' && first <= '9')))
            std::abort();
        if (!(last == '(' || last == ')' || (last >= '0' && last <= '9'))) std::abort();
        (void)tessaro::evaluateFormula(f, {});
    }
    return 0;
}
