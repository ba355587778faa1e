// The scan of the left 60 columns of the screen into the tile grid.
#include "board/board_scan.h"

#include <cstddef>
#include <cstdint>

#include "board/glyph_table.h"

namespace quarnel {

// Makes one tile per board cell and notes the number of the latest smiling face, starting from
// tile 1 as the fallback.
ScanResult scanBoard(ScreenImage screen) {
  ScanResult result;
  int smileyTile = tileNumber(0, 0);
  for (int row = 0; row < kBoardRows; ++row) {
    for (int column = 0; column < kBoardColumns; ++column) {
      const std::size_t offset = screenByteOffset(row, column);
      const std::uint8_t glyph = screen[offset];
      result.tiles.tile(tileNumber(column, row)) = cellTile(glyph, screen[offset + 1]);
      if (glyph == kSmileyGlyph) smileyTile = tileNumber(column, row);
    }
  }
  // Undoes the numbering: tile 62 gives column 61 % 60 = 1 and row 61 / 60 = 1.
  result.smiley = SmileyCell{(smileyTile - 1) % kBoardColumns, (smileyTile - 1) / kBoardColumns};
  result.tiles.tile(smileyTile) = kSmileyTile;
  return result;
}

}  // namespace quarnel
