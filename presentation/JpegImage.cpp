/*
 * Decodes JPEG data held in memory into 32-bit pixels and checks the kind of frame it holds.
 * `decodeJpeg` wraps `decodeJpegInto`, giving it a target that sizes the image once the header has
 * told the dimensions, then makes the pixels opaque. Errors inside libjpeg jump back to the
 * `setjmp` in `decodeJpegInto`, which frees the decoder and reports failure. `isBaselineJpeg`
 * decodes nothing and only walks the marker segments.
 */
#include "presentation/JpegImage.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace tessaro {
namespace {

// `pub` must stay the first member: libjpeg hands back a pointer to it, which `onError` casts to
// the whole struct.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg's default error handler calls exit(); this one returns to the decoder instead.
[[noreturn]] void onError(j_common_ptr info) {
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(err->jump, 1);
}

// Silences the printing only; libjpeg still counts warnings in `num_warnings`, which decides the
// result.
void onMessage(j_common_ptr) {}

} // namespace

bool decodeJpegInto(std::string_view data, const PixelTarget& target) {
    jpeg_decompress_struct info{};
    ErrorManager err{};
    info.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.output_message = onMessage;
    // Everything that must survive a longjmp lives outside this frame's registers.
    volatile bool created = false;
    if (setjmp(err.jump)) {
        if (created) jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    created = true;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRX;
    // The integer fast DCT: at the skin's quality its error stays below one level of colour.
    info.dct_method = JDCT_IFAST;
    jpeg_start_decompress(&info);
    // The target is asked only now, when the output size is known; a failure after this leaves its
    // rows partly filled.
    auto [first, stride] =
        target(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = first + static_cast<size_t>(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    const bool warned = err.pub.num_warnings != 0;
    jpeg_destroy_decompress(&info);
    return !warned;
}

std::optional<RgbImage> decodeJpeg(std::string_view data) {
    RgbImage img;
    const bool ok = decodeJpegInto(data, [&img](int w, int h) {
        img.width = w;
        img.height = h;
        img.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        return std::pair{reinterpret_cast<uint8_t*>(img.pixels.data()), static_cast<size_t>(w) * 4};
    });
    if (!ok) return std::nullopt;
    // BGRX bytes read as little-endian words are 0xXXRRGGBB.
    for (auto& p : img.pixels)
        p |= 0xff000000u;
    return img;
}

bool isBaselineJpeg(std::string_view d) {
    if (d.size() < 4 || static_cast<unsigned char>(d[0]) != 0xFF ||
        static_cast<unsigned char>(d[1]) != 0xD8)
        return false;
    size_t i = 2;
    while (i + 4 <= d.size()) {
        if (static_cast<unsigned char>(d[i]) != 0xFF) return false;
        const auto marker = static_cast<unsigned char>(d[i + 1]);
        if (marker == 0xC0 || marker == 0xC1) return true;
        // C4, C8 and CC lie in the frame range but start no frame, so the walk goes on past them.
        if (marker >= 0xC2 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return false;
        const size_t length =
            (static_cast<unsigned char>(d[i + 2]) << 8) | static_cast<unsigned char>(d[i + 3]);
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // puts the next marker at 20.
        i += 2 + length;
    }
    return false;
}

} // namespace tessaro
