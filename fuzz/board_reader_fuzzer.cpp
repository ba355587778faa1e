// Fuzzes the board file reader with any file: it either refuses it with a
// reason or reads a picture that converts back to the same tiles and
// smiley cell, but for the tiles it counts as stand-ins; and a board read
// without a warning converts back to the same file, byte for byte.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "art/formats/format_table.h"
#include "art/picture/window.h"
#include "board/board_file.h"
#include "board/board_picture.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarnel;
  const std::span<const std::uint8_t> file(data, size);
  ArtFile image;
  try {
    image = readArt(file, ArtFormat::board, {});
  } catch (const ArtError& error) {
    if (std::string(error.what()).empty()) fuzz::fail("an ArtError without a reason");
    return 0;
  }
  if (!image.board) fuzz::fail("a board read without its tiles");
  if (image.width != 80 || image.height != 25 || image.cells.size() != 2000) fuzz::fail("a picture not 80 x 25");
  const BoardReading& board = *image.board;
  const BoardPicture picture = boardPicture(board.tiles, board.smiley);

  std::vector<std::string> warnings;
  const WindowCells cells = cutWindow(image, {}, warnings);
  const ScanResult scan = scanBoard(cells);
  if (!(scan.smiley == board.smiley)) fuzz::fail("the picture has another smiley cell");
  int differing = 0;
  for (int number = 1; number <= kTileCount; ++number) differing += scan.tiles.tile(number) == board.tiles.tile(number) ? 0 : 1;
  if (differing != picture.standIns + (picture.smileyTileDiffers ? 1 : 0))
    fuzz::fail("the picture makes other tiles than the board holds, beyond the stand-ins");
  for (std::size_t at = 0; at < cells.size(); at += 2)
    if (at % 160 >= 120 && !(cells[at] == ' ' && cells[at + 1] == 0x07)) fuzz::fail("a cell right of the board");

  if (image.warnings.empty()) {
    const ByteString again = boardFileImage(cells, board.name, !board.compressed);
    if (again != ByteString(reinterpret_cast<const char*>(data), size)) fuzz::fail("the board made again differs");
  }
  return 0;
}
