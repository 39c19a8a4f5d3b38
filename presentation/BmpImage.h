#pragma once
// Uncompressed Windows bitmaps (1, 4, 8 bits with a palette, or 24/32 bits), the format of the
// LCD glyphs, the indicators and the outline mask.
#include "presentation/JpegImage.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessaro {

// The pixels of a bitmap where they lie in its file, read one at a time.
class BmpView {
public:
    static std::optional<BmpView> parse(std::string_view data);
    int width() const { return m_width; }
    int height() const { return m_height; }
    // 0xffRRGGBB of the pixel at x, y (y = 0 is the top row).
    uint32_t pixel(int x, int y) const {
        const auto* row = reinterpret_cast<const unsigned char*>(m_data.data()) + m_offset +
                          m_rowBytes * static_cast<size_t>(m_bottomUp ? m_height - 1 - y : y);
        if (m_bits <= 8) {
            const size_t bit = static_cast<size_t>(x) * m_bits;
            const uint32_t index = (row[bit / 8] >> (8 - m_bits - bit % 8)) & ((1u << m_bits) - 1);
            return m_palette[index < m_colors ? index : 0];
        }
        const unsigned char* p = row + static_cast<size_t>(x) * (m_bits / 8);
        return 0xff000000u | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 |
               p[0];
    }

private:
    std::string_view m_data;
    int m_width = 0, m_height = 0;
    uint32_t m_bits = 0, m_colors = 0;
    size_t m_offset = 0, m_rowBytes = 0;
    bool m_bottomUp = true;
    uint32_t m_palette[256] = {};
};

std::optional<RgbImage> decodeBmp(std::string_view data);

} // namespace tessaro
