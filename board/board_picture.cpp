// Drawing the tiles back, cell by cell in scan order.
#include "board/board_picture.h"

#include <cstddef>

namespace quarnel {

BoardPicture boardPicture(const TileGrid& tiles, SmileyCell smiley) {
  BoardPicture picture;
  const ScreenCell blank{};
  for (std::size_t at = 0; at < picture.screen.size(); at += 2) {
    picture.screen[at] = blank.glyph;
    picture.screen[at + 1] = blank.attribute;
  }
  const int smileyTile = tileNumber(smiley.column, smiley.row);
  // Only flagged: the smiley cell is drawn as the smiley tile whatever the grid holds there.
  picture.smileyTileDiffers = tiles.tile(smileyTile) != kSmileyTile;
  for (int row = 0; row < kBoardRows; ++row) {
    for (int column = 0; column < kBoardColumns; ++column) {
      const int number = tileNumber(column, row);
      std::optional<ScreenCell> cell = cellMaking(number == smileyTile ? kSmileyTile : tiles.tile(number));
      // With the smiley cell at tile 61, a face at tile 62 is replaced, but one at tile 5 stays.
      if (cell && cell->glyph == kSmileyGlyph && number > smileyTile) cell.reset();
      if (!cell) {
        cell = kStandInCell;
        ++picture.standIns;
      }
      const std::size_t offset = screenByteOffset(row, column);
      picture.screen[offset] = cell->glyph;
      picture.screen[offset + 1] = cell->attribute;
    }
  }
  return picture;
}

}  // namespace quarnel
