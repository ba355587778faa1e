// A board's tiles drawn back as the screen they come from: the 60 x 25
// cells that scan to the same tiles and smiley cell, in an 80 x 25 screen
// whose right 20 columns are blank.
#pragma once

#include <array>
#include <cstdint>

#include "board/board_scan.h"
#include "core/screen_geometry.h"
#include "board/element_glyphs.h"

namespace quarnel {

// Drawn for a tile no cell makes; a text element itself, so it never moves
// the smiley cell.
inline constexpr ScreenCell kStandInCell{'?', 0x4F};

struct BoardPicture {
  std::array<std::uint8_t, kScreenBytes> screen{};
  int standIns = 0;  // tiles no cell makes, drawn as kStandInCell
  // The smiley cell's tile is not the smiley tile, so the smiling face drawn
  // there makes another tile than the board holds.
  bool smileyTileDiffers = false;
};

// Every tile as the first cell that makes it (cellMaking), the smiley cell
// as the smiling face. A smiling face after the smiley cell would take the
// smiley cell from it, so such tiles are stand-ins too.
BoardPicture boardPicture(const TileGrid& tiles, SmileyCell smiley);

}  // namespace quarnel
