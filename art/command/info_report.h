// What `info` tells about an art file.
#pragma once

#include <string>
#include <vector>

#include "art/formats/art_file.h"

namespace quarnel {

// The file's format, its size in cells, its iCE colours, its SAUCE record
// and comments, and `losses`: what an import would lose (none is said too).
// Text fields are shown as UTF-8.
std::string infoText(const std::string& file, const ArtFile& image, const std::vector<std::string>& losses);

}  // namespace quarnel
