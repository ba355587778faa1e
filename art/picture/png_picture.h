// PNG pictures of the 80 x 25 window, drawn by libansilove with its IBM PC font.
#pragma once

#include <string>

#include "art/picture/window.h"

namespace quarnel {

struct PictureOptions {
  bool nineDotCells = false;  // 9 pixels wide, as the PC's text mode draws them
  // Bit 7 is a bright background. Otherwise a picture, which cannot blink,
  // draws it as the plain background.
  bool iceColours = false;
};

// The PNG file's bytes; raises ArtError when the renderer fails.
std::string renderPicture(const WindowCells& cells, const PictureOptions& options);

}  // namespace quarnel
