// Files the editors open, made from a picture of any size.
#pragma once

#include <string>
#include <vector>

#include "art/formats/art_file.h"
#include "art/picture/art_image.h"
#include "art/formats/export_sauce.h"

namespace quarnel {

// The whole picture as `format` (ANSI, BIN or XBin), SAUCE record included,
// at the picture's own width and height. Adds a line to `warnings` for each
// way the file differs from the picture or may be read otherwise (glyphs
// ANSI cannot carry, cells with bit 7 that will blink without iCE colours,
// a blank column that makes a BIN's width even, text fields cut); raises
// ArtError for a format it cannot write or a picture the format cannot hold.
std::string exportFile(const ArtImage& image, ArtFormat format, const ExportOptions& options,
                       std::vector<std::string>& warnings);

}  // namespace quarnel
