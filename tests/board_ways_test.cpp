// The scan and the run coder each have a portable form and a form with the
// processor's vector instructions. Both must give the same result for every
// screen and grid, and the portable forms must match the plain rules: each
// cell by classify(), each run by the obvious loop.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "board/coding_ways.h"
#include "board/glyph_table.h"
#include "board/scan_ways.h"
#include "board/vector_support.h"
#include "screen/text_screen.h"

namespace quarnel {
namespace {

// The coder as the plain loop: a run grows while the tile repeats, up to 255.
ByteString plainRuns(const TileGrid& grid, bool noCompression) {
  ByteString data;
  auto tile = grid.begin();
  Tile previous = *tile;
  int count = 1;
  auto flush = [&] {
    data += static_cast<char>(count);
    data += static_cast<char>(previous.element);
    data += static_cast<char>(previous.colour);
  };
  for (++tile; tile != grid.end(); ++tile) {
    if (*tile == previous && count < 255 && !noCompression) {
      ++count;
      continue;
    }
    flush();
    previous = *tile;
    count = 1;
  }
  flush();
  return data;
}

ByteString portableRuns(const TileGrid& grid, bool noCompression) {
  run_coder::RunBuffer runs;
  return ByteString(runs.data(), codeRunsPortable(grid, noCompression, runs));
}

ByteString vectorRuns(const TileGrid& grid, bool noCompression) {
  run_coder::RunBuffer runs;
  return ByteString(runs.data(), codeRunsByVectors(grid, noCompression, runs));
}

// What the scan must give, cell by cell from classify().
ScanResult plainScan(const TextScreen& screen) {
  ScanResult result;
  int smiley = 1;
  for (int row = 0; row < kBoardRows; ++row) {
    for (int column = 0; column < kBoardColumns; ++column) {
      const int cell = TextScreen::cellAt(column, row);
      const CellClass got = classify(screen.glyph(cell), screen.attribute(cell));
      result.tiles.tile(tileNumber(column, row)) = got.tile;
      if (got.smiley) smiley = tileNumber(column, row);
    }
  }
  placeSmiley(result, smiley);
  return result;
}

void expectSameScan(const ScanResult& got, const ScanResult& want, const std::string& what) {
  EXPECT_EQ(got.smiley, want.smiley) << what;
  for (int number = 1; number <= kTileCount; ++number) {
    if (got.tiles.tile(number) == want.tiles.tile(number)) continue;
    ADD_FAILURE() << what << ": tile " << number << " is (" << int{got.tiles.tile(number).element} << ", "
                  << int{got.tiles.tile(number).colour} << "), not (" << int{want.tiles.tile(number).element}
                  << ", " << int{want.tiles.tile(number).colour} << ")";
    return;
  }
}

// Every glyph with every attribute, 1,500 cells to a screen, each screen
// starting at another place so that every cell word meets every position
// of a vector block; columns 60-79 get the next words, which must not count.
std::vector<TextScreen> everyCellScreens() {
  std::vector<TextScreen> screens;
  int word = 0;
  for (int screenNumber = 0; word < kCellWords + 3 * kTileCount; ++screenNumber) {
    TextScreen screen;
    for (int cell = 0; cell < kScreenCells; ++cell) {
      const int w = (word + cell) % kCellWords;
      screen.setCell(cell, static_cast<std::uint8_t>(w & 0xFF), static_cast<std::uint8_t>(w >> 8));
    }
    screens.push_back(screen);
    word += kTileCount - 7 * (screenNumber % 5);
  }
  return screens;
}

TEST(BoardWays, TableScanClassifiesEveryCellWordByTheRules) {
  for (const TextScreen& screen : everyCellScreens()) {
    expectSameScan(scanBoardByTable(screen.bytes()), plainScan(screen), "table scan");
    if (HasFailure()) return;
  }
}

TEST(BoardWays, VectorScanAgreesOnEveryCellWord) {
  if (!vectorInstructionsAvailable()) GTEST_SKIP() << "this processor has no AVX2";
  for (const TextScreen& screen : everyCellScreens()) {
    expectSameScan(scanBoardByVectors(screen.bytes()), plainScan(screen), "vector scan");
    if (HasFailure()) return;
  }
}

// Smiling faces where the vector scan's blocks meet and end: the two blocks
// of a row overlap in columns 28-31.
TEST(BoardWays, VectorScanFindsTheLastSmilingFaceAnywhere) {
  if (!vectorInstructionsAvailable()) GTEST_SKIP() << "this processor has no AVX2";
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> faces;  // column, row
  };
  const Case cases[] = {
      {"none", {}},
      {"column 0 of row 0", {{0, 0}}},
      {"column 59 of row 24", {{59, 24}}},
      {"in the overlap", {{29, 7}}},
      {"before and in the overlap", {{3, 7}, {28, 7}}},
      {"in the overlap and after", {{31, 7}, {32, 7}}},
      {"left block only, two rows", {{10, 3}, {27, 9}}},
      {"later row wins over a later column", {{59, 2}, {0, 3}}},
      {"beyond column 59", {{5, 5}, {60, 5}, {79, 24}}},
  };
  for (const Case& c : cases) {
    TextScreen screen;
    for (auto [column, row] : c.faces)
      screen.setCell(TextScreen::cellAt(column, row), kSmileyGlyph, static_cast<std::uint8_t>(0x1E + row));
    expectSameScan(scanBoardByVectors(screen.bytes()), plainScan(screen), c.name);
  }
}

// Grids built from stretches whose lengths sit around the coder's edges:
// groups of eight, words of sixty-four, runs of 255.
std::vector<TileGrid> stretchGrids() {
  std::mt19937 random(4711);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same grids every run
  const int lengths[] = {1, 1, 1, 2, 3, 6, 7, 8, 9, 15, 16, 17, 63, 64, 65, 254, 255, 256, 510, 511};
  std::vector<TileGrid> grids;
  for (int trial = 0; trial < 400; ++trial) {
    TileGrid grid;
    int number = 1;
    while (number <= kTileCount) {
      const int length = lengths[random() % std::size(lengths)];
      // A stretch of one tile repeated, or of tiles that all differ.
      const bool noisy = random() % 3 == 0;
      const auto element = static_cast<std::uint8_t>(random() % 4);
      for (int i = 0; i < length && number <= kTileCount; ++i, ++number) {
        const auto colour = static_cast<std::uint8_t>(noisy ? number % 256 : random() % 2 + 100);
        grid.tile(number) = Tile{element, noisy ? colour : static_cast<std::uint8_t>(100)};
      }
    }
    grids.push_back(grid);
  }
  TileGrid same;  // every tile equal
  grids.push_back(same);
  TileGrid noisy;  // every tile differs from the one before
  for (int number = 1; number <= kTileCount; ++number)
    noisy.tile(number) = Tile{static_cast<std::uint8_t>(number % 7), static_cast<std::uint8_t>(number % 256)};
  grids.push_back(noisy);
  return grids;
}

TEST(BoardWays, PortableCoderWritesThePlainRuns) {
  const std::vector<TileGrid> grids = stretchGrids();
  for (std::size_t g = 0; g < grids.size(); ++g)
    for (bool noCompression : {false, true})
      ASSERT_EQ(portableRuns(grids[g], noCompression), plainRuns(grids[g], noCompression))
          << "grid " << g << (noCompression ? " without compression" : "");
}

TEST(BoardWays, VectorCoderWritesThePlainRuns) {
  if (!vectorInstructionsAvailable()) GTEST_SKIP() << "this processor has no AVX2";
  const std::vector<TileGrid> grids = stretchGrids();
  for (std::size_t g = 0; g < grids.size(); ++g)
    for (bool noCompression : {false, true})
      ASSERT_EQ(vectorRuns(grids[g], noCompression), plainRuns(grids[g], noCompression))
          << "grid " << g << (noCompression ? " without compression" : "");
}

}  // namespace
}  // namespace quarnel
