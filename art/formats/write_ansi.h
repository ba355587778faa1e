// ANSI art of a picture of any size, as the editors read it back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "art/picture/art_image.h"

namespace quarnel {

// The glyph written in place of one that an ANSI file cannot carry (9 moves
// the cursor to the next tab stop in the common renderer, 10 is a line feed
// to every reader, 13 a carriage return, 26 the end of the file, 27 the
// start of a sequence): the look-alike drawn instead. None for every other
// glyph.
std::optional<std::uint8_t> ansiStandIn(std::uint8_t glyph);

// The picture as ANSI art: every row written whole, so that the reader's
// immediate wrap at the picture's width (which the file's SAUCE must give
// when it is not 80) starts the next row and no line end is needed; colours sent only where they change, the bright foreground as
// bold, bit 7 as blink. A glyph that ANSI cannot carry is written as its
// stand-in, with one line in `warnings` for each such glyph.
std::string ansiArt(const ArtImage& image, std::vector<std::string>& warnings);

}  // namespace quarnel
