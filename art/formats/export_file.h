// Files the editors open, made from the 80 x 25 window of a screen image.
#pragma once

#include <string>
#include <vector>

#include "art/formats/art_file.h"
#include "art/picture/window.h"
#include "art/formats/export_sauce.h"

namespace quarnel {

// The whole file as `format` (ANSI, BIN or XBin), SAUCE record included.
// Adds a line to `warnings` for each way the file differs from the cells
// (glyphs ANSI cannot carry, text fields cut); raises ArtError for a format
// it cannot write.
std::string exportFile(const WindowCells& cells, ArtFormat format, const ExportOptions& options,
                       std::vector<std::string>& warnings);

}  // namespace quarnel
