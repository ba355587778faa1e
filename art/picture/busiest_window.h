// The 80 x 25 window an artist would choose on art larger than the screen:
// the one that holds the most drawn cells.
#pragma once

#include "art/picture/art_image.h"
#include "art/picture/window.h"

namespace quarnel {

// Whether a cell shows anything but black: a glyph in a colour, or a
// background.
bool isDrawn(const ArtImage& image, ArtCell cell);

// The place of the window, within the art where it fits, that holds the
// most drawn cells; of several alike, the topmost, then the leftmost.
WindowPlace busiestWindow(const ArtImage& image);

}  // namespace quarnel
