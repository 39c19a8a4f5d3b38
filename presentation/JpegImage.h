#pragma once
// Decoding the skin's JPEG pictures from memory with libjpeg.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace tessaro {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0xffRRGGBB, row by row

    uint32_t at(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// Nothing for data that is not a complete JPEG picture: a decoding error, or a truncated file
// that libjpeg would only warn about.
std::optional<RgbImage> decodeJpeg(std::string_view data);

// The same straight into the caller's pixels: `target(width, height)` gives the first row of a
// 32-bit picture and the distance in bytes from one row to the next. False on failure.
using PixelTarget = std::function<std::pair<uint8_t*, size_t>(int width, int height)>;
bool decodeJpegInto(std::string_view data, const PixelTarget& target);

// True for a baseline (sequential DCT) JPEG: a SOF0 or SOF1 frame and no progressive one.
bool isBaselineJpeg(std::string_view data);

} // namespace tessaro
