// The scan of the left 60 columns of the screen into the tile grid.
#include "board/board_scan.h"

#include <cstddef>

#include "board/glyph_table.h"
#include "board/scan_ways.h"
#include "board/vector_support.h"

namespace quarnel {

ScanResult scanBoard(ScreenImage screen) {
  return vectorInstructionsAvailable() ? scanBoardByVectors(screen) : scanBoardByTable(screen);
}

ScanResult scanBoardByTable(ScreenImage screen) {
  ScanResult result;
  // The smiley cell's tile number, kept apart from the result while the
  // loop runs so that marking a cell costs no branch; 1 when there is none.
  int smileyTile = tileNumber(0, 0);
  int tileCounter = 0;
  for (int row = 0; row < kBoardRows; ++row) {
    const std::uint8_t* cells = screen.data() + static_cast<std::ptrdiff_t>(row * kScreenImageColumns * 2);
    for (int column = 0; column < kBoardColumns; ++column) {
      ++tileCounter;
      const std::uint8_t glyph = cells[2 * column];
      result.tiles.tile(tileCounter) = cellTile(cellWord(glyph, cells[2 * column + 1]));
      smileyTile = glyph == kSmileyGlyph ? tileCounter : smileyTile;
    }
  }
  placeSmiley(result, smileyTile);
  return result;
}

void placeSmiley(ScanResult& result, int smileyTile) {
  result.smiley = SmileyCell{(smileyTile - 1) % kBoardColumns, (smileyTile - 1) / kBoardColumns};
  result.tiles.tile(smileyTile) = kSmileyTile;
}

}  // namespace quarnel
