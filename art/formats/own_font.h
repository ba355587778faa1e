// The font that XBin, ADF and IDF files may carry, which a screen image
// cannot: the PC's own 8 x 16 VGA font is shown anyway, any other is lost,
// and the import says so. (Their palettes are taken to the PC's colours as
// the picture's own palette.)
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quarnel {

// Adds a line to `warnings` for a `font` (256 glyphs of `fontHeight` rows,
// one byte a row) other than the VGA font; none for a file that carries no
// font (an empty one).
void noteOwnFont(std::span<const std::uint8_t> font, int fontHeight, std::vector<std::string>& warnings);

}  // namespace quarnel
