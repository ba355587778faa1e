// XBin files of the 80 x 25 window: the header, then the cells compressed.
#pragma once

#include <string>

#include "art/picture/window.h"

namespace quarnel {

// The XBin file of `cells` without a palette or font of its own (the PC's
// are meant), compressed row by row; `iceColours` sets the non-blink flag.
std::string xbinFile(const WindowCells& cells, bool iceColours);

// The compressed form of one row of glyph and attribute pairs: runs of at
// most 64 cells, of the four kinds (raw pairs, one glyph with attributes,
// one attribute with glyphs, one pair repeated), none crossing the row's end.
std::string compressXBinRow(const std::uint8_t* pairs, int columns);

}  // namespace quarnel
