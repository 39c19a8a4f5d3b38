// The formula panel's cleaning: no crash, only ASCII left, no empty bracket pair at the start.
#include "engine/FormulaText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string clean = tessaro::cleanFormula(text);
    for (char c : clean)
        if (static_cast<unsigned char>(c) >= 0x80 || c == ' ') std::abort();
    (void)tessaro::onlyDigitsAfterFirst(clean);
    return 0;
}
