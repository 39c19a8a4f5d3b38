#include "presentation/BmpImage.h"

#include <cstdint>

namespace tessaro {
namespace {

uint32_t le(std::string_view d, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(d[at + static_cast<size_t>(i)]);
    return v;
}

} // namespace

std::optional<RgbImage> decodeBmp(std::string_view d) {
    if (d.size() < 54 || d.substr(0, 2) != "BM") return std::nullopt;
    const uint32_t offset = le(d, 10, 4);
    const uint32_t headerSize = le(d, 14, 4);
    const auto width = static_cast<int32_t>(le(d, 18, 4));
    const auto rawHeight = static_cast<int32_t>(le(d, 22, 4));
    const uint32_t bits = le(d, 28, 2);
    const uint32_t compression = le(d, 30, 4);
    if (width <= 0 || rawHeight == 0 || width > 16384 || rawHeight > 16384 || rawHeight < -16384) return std::nullopt;
    if (compression != 0 && !(compression == 3 && bits == 32)) return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
    const bool bottomUp = rawHeight > 0;
    const int height = bottomUp ? rawHeight : -rawHeight;
    const size_t rowBytes = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    if (offset > d.size() || d.size() - offset < rowBytes * static_cast<size_t>(height)) return std::nullopt;
    uint32_t colors = bits <= 8 ? le(d, 46, 4) : 0;
    if (bits <= 8 && colors == 0) colors = 1u << bits;
    const size_t palette = 14 + headerSize;
    if (bits <= 8 && palette + colors * 4 > offset) return std::nullopt;

    RgbImage img;
    img.width = width;
    img.height = height;
    img.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const size_t row = offset + rowBytes * static_cast<size_t>(bottomUp ? height - 1 - y : y);
        for (int x = 0; x < width; ++x) {
            uint32_t rgb = 0;
            if (bits <= 8) {
                const size_t bit = static_cast<size_t>(x) * bits;
                const auto byte = static_cast<unsigned char>(d[row + bit / 8]);
                uint32_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                if (index >= colors) index = 0;
                rgb = le(d, palette + index * 4, 3);
            } else {
                rgb = le(d, row + static_cast<size_t>(x) * (bits / 8), 3);
            }
            img.pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = 0xff000000u | rgb;
        }
    }
    return img;
}

} // namespace tessaro
