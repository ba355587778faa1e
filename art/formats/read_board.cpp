// Board files as pictures: the tiles drawn back as the 80 x 25 screen that
// scans to them, with the board itself kept beside the picture.
#include <string>

#include "art/formats/format_readers.h"
#include "board/board_picture.h"
#include "core/counted.h"

namespace quarnel {

ArtFile readBoard(std::span<const std::uint8_t> file) {
  ArtFile image;
  image.format = ArtFormat::board;
  try {
    image.board = readBoardFile(file);
  } catch (const BoardFileError& failure) {
    throw ArtError(std::string("not a board file: ") + failure.what());
  }
  const BoardPicture picture = boardPicture(image.board->tiles, image.board->smiley);
  placeCellPairs(image, picture.screen, kScreenColumns);
  image.warnings = image.board->warnings;
  if (picture.standIns > 0)
    image.warnings.push_back(counted(picture.standIns, "tile is one no cell makes; it is",
                                     "tiles are ones no cell makes; they are") +
                             " drawn as a red '?', which makes a text element");
  if (picture.smileyTileDiffers)
    image.warnings.emplace_back("the smiley cell's tile is not the smiley tile (element 4, colour 0x1F), which every "
                                "board made from a picture has there; the smiling face is drawn");
  return image;
}

}  // namespace quarnel
