// What `info` tells about an art file.
#pragma once

#include <string>
#include <vector>

#include "art/formats/art_file.h"
#include "art/picture/window.h"

namespace quarnel {

// The window an import takes, and the one --window auto would take.
struct InfoWindow {
  WindowPlace taken;
  bool automatic = false;  // taken by --window auto
  WindowPlace busiest;     // the one with the most drawn cells
};

// The file's format, its size in cells, its iCE colours and encoding, the
// window, its SAUCE record and comments, and `losses`: what an import would lose (none
// is said too). Text fields are shown as UTF-8.
std::string infoText(const std::string& file, const ArtFile& image, const InfoWindow& window,
                     const std::vector<std::string>& losses);

}  // namespace quarnel
