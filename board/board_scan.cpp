// The scan of the left 60 columns of the screen into the tile grid.
#include "board/board_scan.h"

#include <cstddef>

#include "board/glyph_table.h"

namespace quarnel {

ScanResult scanBoard(ScreenImage screen) {
  ScanResult result;
  // The smiley cell's tile number, kept apart from the result while the
  // loop runs so that marking a cell costs no branch; 1 when there is none.
  int smileyTile = tileNumber(0, 0);
  int tileCounter = 0;
  for (int row = 0; row < kBoardRows; ++row) {
    for (int column = 0; column < kBoardColumns; ++column) {
      const auto offset = static_cast<std::size_t>((column + row * kScreenImageColumns) * 2);
      ++tileCounter;
      const CellClass cell = classify(screen[offset], screen[offset + 1]);
      // Byte by byte: the compiler would otherwise build the tile in memory first.
      Tile& tile = result.tiles.tile(tileCounter);
      tile.element = cell.tile.element;
      tile.colour = cell.tile.colour;
      smileyTile = cell.smiley ? tileCounter : smileyTile;
    }
  }
  result.smiley = SmileyCell{(smileyTile - 1) % kBoardColumns, (smileyTile - 1) / kBoardColumns};
  result.tiles.tile(smileyTile) = kSmileyTile;
  return result;
}

}  // namespace quarnel
