// Fuzzes the conversion of any picture by what a board file promises: the
// runs give back the scanned grid, each count is 1-255 (1 without
// compression), no run could have joined the one before it, the smiley
// rule holds, and the file holds the runs between its fixed blocks.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/board_file.h"
#include "board/glyph_table.h"
#include "board/tile_coding.h"
#include "fuzz_support.h"

namespace quarnel {
namespace {

using fuzz::fail;

std::uint8_t byteAt(const ByteString& bytes, std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); }

// The last smiling face in reading order over columns 0-59 takes the smiley
// tile; every other tile is its cell classified; tile 1 when there is none.
void checkScan(ScreenImage screen, const ScanResult& scan) {
  int smileyTile = tileNumber(0, 0);
  for (int row = 0; row < kBoardRows; ++row)
    for (int column = 0; column < kBoardColumns; ++column)
      if (screen[static_cast<std::size_t>((row * kScreenColumns + column) * 2)] == kSmileyGlyph)
        smileyTile = tileNumber(column, row);
  if (!(tileNumber(scan.smiley.column, scan.smiley.row) == smileyTile)) fail("the scan finds another smiley cell");
  for (int row = 0; row < kBoardRows; ++row) {
    for (int column = 0; column < kBoardColumns; ++column) {
      const int number = tileNumber(column, row);
      const auto offset = static_cast<std::size_t>((row * kScreenColumns + column) * 2);
      const Tile want = number == smileyTile ? kSmileyTile : classify(screen[offset], screen[offset + 1]).tile;
      if (!(scan.tiles.tile(number) == want)) fail("the scan gives a tile that is not its cell's");
    }
  }
}

void checkRuns(const ByteString& runs, const TileGrid& grid, bool noCompression) {
  if (runs.size() % kTileRunLength != 0) fail("the tile data is not whole runs");
  int number = 1;
  for (std::size_t at = 0; at < runs.size(); at += kTileRunLength) {
    const int count = byteAt(runs, at);
    const Tile tile{byteAt(runs, at + 1), byteAt(runs, at + 2)};
    if (count < 1 || count > (noCompression ? 1 : kMaxRunCount)) fail("a run has a count out of range");
    if (!noCompression && at > 0 && byteAt(runs, at - kTileRunLength) < kMaxRunCount &&
        tile == Tile{byteAt(runs, at - 2), byteAt(runs, at - 1)})
      fail("a run could have joined the one before it");
    if (number + count - 1 > kTileCount) fail("the runs hold more tiles than the grid");
    for (int i = 0; i < count; ++i, ++number)
      if (!(grid.tile(number) == tile)) fail("the runs give back another grid");
  }
  if (number != kTileCount + 1) fail("the runs hold fewer tiles than the grid");
}

void checkFile(const ByteString& file, const ByteString& runs, SmileyCell smiley) {
  const std::size_t following = kNameBlockLength + runs.size() + kInfoBlockLength + kTrailerBlockLength;
  if (file.size() != 2 + following) fail("the board file has another length");
  if (byteAt(file, 0) + 256U * byteAt(file, 1) != following) fail("the size word counts other bytes");
  if (file.compare(2, kNameBlockLength, buildNameBlock("Fuzz")) != 0) fail("the name block differs");
  if (file.compare(2 + kNameBlockLength, runs.size(), runs) != 0) fail("the board file holds other runs");
  const std::size_t info = 2 + kNameBlockLength + runs.size();
  if (file.compare(info, kInfoBlockLength, buildInfoBlock()) != 0) fail("the info block differs");
  const std::size_t trailer = info + kInfoBlockLength;
  if (file.compare(trailer, kTrailerBlockLength, buildTrailerBlock(smiley)) != 0) fail("the trailer differs");
  if (byteAt(file, trailer) != smiley.column + 1 || byteAt(file, trailer + 1) != smiley.row + 1)
    fail("the trailer holds another smiley cell");
}

}  // namespace
}  // namespace quarnel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarnel;
  fuzz::FuzzInput input(data, size);
  const bool noCompression = input.flag();
  // Short inputs repeat, so that small ones still make long runs.
  const std::string picture = input.rest();
  std::array<std::uint8_t, kScreenBytes> screen{};
  for (std::size_t i = 0; i < screen.size() && !picture.empty(); ++i)
    screen[i] = static_cast<std::uint8_t>(picture[i % picture.size()]);

  const ScanResult scan = scanBoard(screen);
  checkScan(screen, scan);
  const ByteString runs = codeTiles(scan.tiles, noCompression);
  checkRuns(runs, scan.tiles, noCompression);
  checkFile(boardFileImage(screen, "Fuzz", noCompression), runs, scan.smiley);
  return 0;
}
