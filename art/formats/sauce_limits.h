// What a SAUCE record may say of a real picture. Records filled with blanks
// or garbage give fields no picture has (a width of 8,272 columns); such a
// field is ignored, with a warning, and the reader's default taken.
#pragma once

#include <cstdint>
#include <optional>

#include "art/formats/art_file.h"
#include "art/formats/sauce.h"

namespace quarnel {

// Whether the record's TInfo1 is a width in columns for its kind of data.
bool sauceGivesWidth(const Sauce& sauce);

// The width the record gives when it gives one a picture can have.
std::optional<int> sauceWidth(const Sauce& sauce);

// Adds a warning to `image` for each field of its record that was ignored
// because no real picture holds it.
void warnImpossibleSauce(ArtFile& image);

}  // namespace quarnel
