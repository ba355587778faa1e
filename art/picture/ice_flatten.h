// iCE art without bright backgrounds, so that nothing blinks in a screen
// image: a cell whose glyph has a complement is drawn the other way round
// (foreground and background swapped), exactly as it looked; any other
// bright background becomes the nearest dark one.
#pragma once

#include "art/picture/art_image.h"
#include "art/picture/window.h"

namespace quarnel {

// Clears bit 7 of every cell of a picture in iCE colours, which then is no
// longer in iCE colours. Complements: a blank and the full block, the upper
// and the lower half block, the left and the right half block, where the
// swapped colours fit (the new background, the old foreground, is dark).
// Returns how many cells of the 80 x 25 window at `window` look otherwise
// than before.
long flattenIce(ArtImage& image, WindowPlace window);

}  // namespace quarnel
