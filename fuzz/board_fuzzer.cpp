// Fuzzes the conversion of any picture: the scan and the run coder have a
// portable form and a vector form, and both must give what the plain rules
// give (each cell by classify(), each run by the obvious loop); the board
// file must hold the runs between its fixed blocks.
#include <cstdint>
#include <string>

#include "board/board_file.h"
#include "board/coding_ways.h"
#include "board/glyph_table.h"
#include "board/scan_ways.h"
#include "board/vector_support.h"
#include "fuzz_support.h"

namespace quarnel {
namespace {

using fuzz::fail;

ScanResult plainScan(ScreenImage screen) {
  ScanResult result;
  int smiley = 1;
  for (int row = 0; row < kBoardRows; ++row) {
    for (int column = 0; column < kBoardColumns; ++column) {
      const auto offset = static_cast<std::size_t>((column + row * kScreenImageColumns) * 2);
      const CellClass got = classify(screen[offset], screen[offset + 1]);
      result.tiles.tile(tileNumber(column, row)) = got.tile;
      if (got.smiley) smiley = tileNumber(column, row);
    }
  }
  placeSmiley(result, smiley);
  return result;
}

ByteString plainRuns(const TileGrid& grid, bool noCompression) {
  ByteString data;
  Tile previous = grid.tile(1);
  int count = 1;
  auto flush = [&] {
    data += static_cast<char>(count);
    data += static_cast<char>(previous.element);
    data += static_cast<char>(previous.colour);
  };
  for (int number = 2; number <= kTileCount; ++number) {
    if (grid.tile(number) == previous && count < kMaxRunCount && !noCompression) {
      ++count;
      continue;
    }
    flush();
    previous = grid.tile(number);
    count = 1;
  }
  flush();
  return data;
}

void checkScan(const ScanResult& got, const ScanResult& want, const char* form) {
  if (!(got.tiles == want.tiles)) fail(std::string(form) + " scan gives other tiles");
  if (!(got.smiley == want.smiley)) fail(std::string(form) + " scan finds another smiley cell");
}

}  // namespace
}  // namespace quarnel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarnel;
  fuzz::FuzzInput input(data, size);
  const bool noCompression = input.flag();
  // Short inputs repeat, so that small ones still make long runs.
  const std::string picture = input.rest();
  std::array<std::uint8_t, kScreenImageBytes> screen{};
  for (std::size_t i = 0; i < screen.size() && !picture.empty(); ++i)
    screen[i] = static_cast<std::uint8_t>(picture[i % picture.size()]);

  const ScanResult want = plainScan(screen);
  checkScan(scanBoardByTable(screen), want, "the table");
  if (vectorInstructionsAvailable()) checkScan(scanBoardByVectors(screen), want, "the vector");

  const ByteString runs = plainRuns(want.tiles, noCompression);
  run_coder::RunBuffer buffer;
  if (ByteString(buffer.data(), codeRunsPortable(want.tiles, noCompression, buffer)) != runs)
    fail("the portable coder writes other runs");
  if (vectorInstructionsAvailable() &&
      ByteString(buffer.data(), codeRunsByVectors(want.tiles, noCompression, buffer)) != runs)
    fail("the vector coder writes other runs");

  const ByteString file = boardFileImage(screen, "Fuzz", noCompression);
  if (file.compare(2 + kNameBlockLength, runs.size(), runs) != 0) fail("the board file holds other runs");
  return 0;
}
