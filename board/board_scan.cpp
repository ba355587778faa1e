// The scan of the left 60 columns of the screen into the tile grid.
#include "board/board_scan.h"

#include <cstddef>

#include "board/glyph_table.h"

namespace quarnel {

ScanResult scanBoard(ScreenImage screen) {
  ScanResult result;
  int tileCounter = 0;
  for (int row = 0; row < kBoardRows; ++row) {
    for (int column = 0; column < kBoardColumns; ++column) {
      const auto offset = static_cast<std::size_t>((column + row * kScreenImageColumns) * 2);
      ++tileCounter;
      const CellClass cell = classify(screen[offset], screen[offset + 1]);
      result.tiles.tile(tileCounter) = cell.tile;
      if (cell.smiley) result.smiley = SmileyCell{column, row};
    }
  }
  result.tiles.tile(tileNumber(result.smiley.column, result.smiley.row)) = kSmileyTile;
  return result;
}

}  // namespace quarnel
