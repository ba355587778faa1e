// What a SAUCE record may say of a real picture. Records filled with blanks
// or garbage give fields no picture has (a width of 8,272 columns); such a
// field is ignored, with a warning, and the reader's default taken.
#pragma once

#include "art/formats/art_file.h"
#include "art/formats/sauce.h"

namespace quarnel {

// Adds a warning to `image` for each field of its record that was ignored
// because no real picture holds it.
void warnImpossibleSauce(ArtFile& image);

}  // namespace quarnel
