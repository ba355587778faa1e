// XBin files of a picture of any size: the header, then the cells compressed.
#pragma once

#include <string>

#include <cstdint>

#include "art/picture/art_image.h"

namespace quarnel {

// The XBin file of `image` without a palette or font of its own (the PC's
// are meant), compressed row by row; `iceColours` sets the non-blink flag.
// Raises ArtError for a picture taller than the header can say (65,535 rows).
std::string xbinFile(const ArtImage& image, bool iceColours);

// The compressed form of one row of glyph and attribute pairs: runs of at
// most 64 cells, of the four kinds (raw pairs, one glyph with attributes,
// one attribute with glyphs, one pair repeated), none crossing the row's end.
std::string compressXBinRow(const std::uint8_t* pairs, int columns);

}  // namespace quarnel
