// PNG pictures of cells, drawn by libansilove in the PC's fonts or the Amiga's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "art/picture/picture_fonts.h"
#include "art/picture/window.h"

namespace quarnel {

struct PictureOptions {
  bool nineDotCells = false;  // 9 pixels wide, as the PC's text mode draws them
  // Bit 7 is a bright background. Otherwise a picture, which cannot blink,
  // draws it as the plain background.
  bool iceColours = false;
  PictureFont font = {};  // the PC's own unless a file or the user asks for another
};

// The widest picture the renderer draws, in cells.
inline constexpr int kMaxPictureColumns = 4096;

// The PNG file's bytes of the 80 x 25 window; raises ArtError when the
// renderer fails.
std::string renderPicture(const WindowCells& cells, const PictureOptions& options);

// The same for a grid `columns` cells wide: glyph, attribute, ... row after row.
std::string renderPicture(std::vector<std::uint8_t> cells, int columns, const PictureOptions& options);

}  // namespace quarnel
