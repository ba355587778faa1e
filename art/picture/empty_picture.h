// A file that holds no cell, or a window that holds none of the art, gives
// no picture: an error, so that nothing blank replaces a good output.
#pragma once

#include "art/picture/art_image.h"
#include "art/picture/window.h"

namespace quarnel {

// Raises ArtError when the picture has no cell at all.
void refuseEmptyPicture(const ArtImage& image);

// Raises ArtError when the 80 x 25 window at `place` holds no cell of the
// picture: it lies past the art's last row or column.
void refuseEmptyWindow(const ArtImage& image, WindowPlace place);

}  // namespace quarnel
