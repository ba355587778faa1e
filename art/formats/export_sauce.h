// The SAUCE record that an exported file carries: the user's title, author
// and group cut to their fields, the date, and the kind of data.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "art/formats/art_file.h"
#include "art/formats/sauce.h"

namespace quarnel {

// What the user asks an exported file to say about itself.
struct ExportOptions {
  std::string title;   // UTF-8 from the command line
  std::string author;  // UTF-8
  std::string group;   // UTF-8
  std::string date;    // CCYYMMDD
  // Bit 7 of the image is a bright background (iCE colours) rather than
  // blink, and the file says so.
  bool iceColours = false;
};

// The record for a picture of `width` x `height` cells (a BIN's width even,
// at most 510) and `contentSize` bytes written as `format` (ANSI, BIN or
// XBin). Text fields become code page 437 and are cut to their size, with a
// line in `warnings` for each character the code page lacks and each cut.
Sauce exportSauce(const ExportOptions& options, ArtFormat format, std::size_t contentSize, int width, int height,
                  std::vector<std::string>& warnings);

}  // namespace quarnel
