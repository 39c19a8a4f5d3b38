/*
 * Checks a bitmap's headers and settles where its rows and palette lie, then reads pixels in place
 * or copies them all into an RgbImage. The bounds are checked once, in parse, because pixel() has
 * no checks of its own. A BmpView points into the caller's data, which must outlive it.
 */
#include "presentation/BmpImage.h"

namespace tessaro {
namespace {

// Goes from the last byte to the first: 0x34 0x12 gives 0x1234. The caller makes sure that the
// bytes exist.
uint32_t le(std::string_view d, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(d[at + static_cast<size_t>(i)]);
    return v;
}

} // namespace

std::optional<BmpView> BmpView::parse(std::string_view d) {
    if (d.size() < 54 || d.substr(0, 2) != "BM") return std::nullopt;
    BmpView v;
    v.m_data = d;
    v.m_offset = le(d, 10, 4);
    const uint32_t headerSize = le(d, 14, 4);
    const auto width = static_cast<int32_t>(le(d, 18, 4));
    const auto rawHeight = static_cast<int32_t>(le(d, 22, 4));
    v.m_bits = le(d, 28, 2);
    const uint32_t compression = le(d, 30, 4);
    // These limits keep the size check below from overflowing: at most 65536 bytes a row times
    // 16384 rows is 2^30.
    if (width <= 0 || rawHeight == 0 || width > 16384 || rawHeight > 16384 || rawHeight < -16384)
        return std::nullopt;
    if (compression != 0 && !(compression == 3 && v.m_bits == 32)) return std::nullopt;
    if (v.m_bits != 1 && v.m_bits != 4 && v.m_bits != 8 && v.m_bits != 24 && v.m_bits != 32)
        return std::nullopt;
    v.m_width = width;
    v.m_bottomUp = rawHeight > 0;
    v.m_height = v.m_bottomUp ? rawHeight : -rawHeight;
    // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8 words, so
    // 32 bytes.
    v.m_rowBytes = ((static_cast<size_t>(width) * v.m_bits + 31) / 32) * 4;
    if (v.m_offset > d.size() ||
        d.size() - v.m_offset < v.m_rowBytes * static_cast<size_t>(v.m_height))
        return std::nullopt;
    if (v.m_bits <= 8) {
        v.m_colors = le(d, 46, 4);
        // A count of 0 means a full palette. Holding larger counts to 2^bits keeps the index
        // within the 256 entries of m_palette.
        if (v.m_colors == 0 || v.m_colors > (1u << v.m_bits)) v.m_colors = 1u << v.m_bits;
        const size_t palette = 14 + static_cast<size_t>(headerSize);
        if (palette + v.m_colors * 4 > v.m_offset) return std::nullopt;
        // Each entry takes 4 bytes, blue first, so the low three read as 0xRRGGBB.
        for (uint32_t i = 0; i < v.m_colors; ++i)
            v.m_palette[i] = 0xff000000u | le(d, palette + i * 4, 3);
    }
    return v;
}

std::optional<RgbImage> decodeBmp(std::string_view data) {
    auto view = BmpView::parse(data);
    if (!view) return std::nullopt;
    RgbImage img;
    img.width = view->width();
    img.height = view->height();
    img.pixels.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height));
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.pixels[static_cast<size_t>(y) * static_cast<size_t>(img.width) +
                       static_cast<size_t>(x)] = view->pixel(x, y);
    return img;
}

} // namespace tessaro
