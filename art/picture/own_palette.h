// A file's own palette of 16 colours (XBin, ADF, IDF), which a screen image
// cannot carry: each colour is taken to the PC colour that looks nearest,
// or the colour numbers are kept as they are.
#pragma once

#include "art/picture/art_image.h"
#include "art/picture/nearest_colour.h"

namespace quarnel {

// Makes the picture's cells show `palette` as near as the PC's colours can:
// every attribute's colours to the PC colours nearest the palette's (a
// background among the 8 dark ones unless the picture is in iCE colours),
// with a warning that counts the cells whose colour changes visibly. With
// `keepNumbers` the attributes stay and the warning says the PC's colours
// show instead. Nothing changes for the PC's own palette.
void showOwnPalette(ArtImage& image, const SixBitPalette& palette, bool keepNumbers);

}  // namespace quarnel
