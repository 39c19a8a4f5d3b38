// Number reading and writing: no crash, and every written value reads back as itself.
#include "engine/Bases.h"
#include "engine/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

// Any bytes are taken as text, including zero bytes and no bytes, because the length comes from
// size.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto v = tessaro::readNumber(text);
    (void)tessaro::hexToDec(text);
    (void)tessaro::octToDec(text);
    (void)tessaro::binToDec(text);
    (void)tessaro::decToHex(text);
    (void)tessaro::decToBin(text);
    if (v && std::isfinite(*v)) {
        std::string plain = tessaro::formatPlain(*v);
        auto back = tessaro::readNumber(plain);
        // The texts are compared, not the doubles: a value that formatting rounds still passes if
        // its text reads back and formats the same. Abort makes the fuzzer report the input.
        if (!back || tessaro::formatPlain(*back) != plain) std::abort();
        (void)tessaro::formatFixed(*v, 22, true);
        (void)tessaro::formatGeneral15(*v);
        (void)tessaro::formatTwoDecimals(*v);
    }
    return 0;
}
