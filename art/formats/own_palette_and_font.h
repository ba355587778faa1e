// The palette and the font that XBin, ADF and IDF files may carry, which a
// screen image cannot: the PC's own 16 colours and 8 x 16 VGA font are shown
// anyway, any other is lost, and the import says so.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "art/picture/nearest_colour.h"

namespace quarnel {

// Adds a line to `warnings` for a `palette` other than the PC's and for a
// `font` (256 glyphs of `fontHeight` rows, one byte a row) other than the
// VGA font; none for what the file does not carry (no palette, an empty
// font).
void noteOwnPaletteAndFont(const std::optional<SixBitPalette>& palette, std::span<const std::uint8_t> font,
                           int fontHeight, std::vector<std::string>& warnings);

}  // namespace quarnel
