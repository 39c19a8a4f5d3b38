#pragma once
// Uncompressed Windows bitmaps (1, 4, 8 bits with a palette, or 24/32 bits), the format of the
// LCD glyphs, the indicators and the outline mask.
#include "presentation/JpegImage.h"

#include <optional>
#include <string_view>

namespace tessaro {

std::optional<RgbImage> decodeBmp(std::string_view data);

} // namespace tessaro
