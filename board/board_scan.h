// The scan of the text screen's bytes into the board's tile grid, with the
// smiley cell that places the player.
#pragma once

#include <cstdint>
#include <span>

#include "board/tile.h"
#include "core/screen_geometry.h"

namespace quarnel {

// The screen as the scan sees it: 80 x 25 cells, glyph code then attribute
// byte, row after row.
using ScreenImage = std::span<const std::uint8_t, kScreenBytes>;

// Column 0-59 and row 0-24 of the board; (0, 0) when the screen has none.
struct SmileyCell {
  int column = 0;
  int row = 0;
  friend bool operator==(const SmileyCell&, const SmileyCell&) = default;
};

struct ScanResult {
  TileGrid tiles;
  SmileyCell smiley;
};

// The smiley cell's tile once the scan is over.
inline constexpr Tile kSmileyTile{4, 0x1F};

// Reads columns 0-59 of all rows; columns 60-79 never matter. The last
// smiling face in scan order is the smiley cell, and its tile (tile 1 when
// there is none) becomes the smiley tile.
ScanResult scanBoard(ScreenImage screen);

}  // namespace quarnel
