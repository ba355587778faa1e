// Whether a font that XBin, ADF or IDF files carry is the PC's own 8 x 16
// VGA font, which a screen image shows anyway.
#pragma once

#include <cstdint>
#include <span>

namespace quarnel {

// `font`: 256 glyphs of `height` rows, one byte a row.
bool isStandardFont(std::span<const std::uint8_t> font, int height);

}  // namespace quarnel
