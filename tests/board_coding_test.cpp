// Run-length coding of the tile grid into tile data.
#include "board/tile_coding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "board/board_scan.h"
#include "screen/text_screen.h"

namespace quarnel {
namespace {

Tile tile(int element, int colour) { return Tile{static_cast<std::uint8_t>(element), static_cast<std::uint8_t>(colour)}; }

// One coded run in readable form. The count is an int, so the byte 255 can be compared and added
// up without conversion.
struct TileRun {
  int count;
  Tile tile;
  friend bool operator==(const TileRun&, const TileRun&) = default;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of TileRun. The int conversions matter because a stream writes a byte as a character.
void PrintTo(const TileRun& run, std::ostream* out) {
  *out << "(" << run.count << ", " << int{run.tile.element} << ", " << int{run.tile.colour} << ")";
}

// Undoes only the byte layout, three bytes to a run: count, element, colour. Neighbouring runs of
// one tile are not joined, so the tests see where the coder split them.
std::vector<TileRun> runsOf(const ByteString& data) {
  // An EXPECT is used because the ASSERT macros return without a value, which a function with a
  // result cannot do.
  EXPECT_EQ(data.size() % 3, 0u);
  std::vector<TileRun> runs;
  // The condition adds to the offset instead of subtracting from the size, which would wrap round
  // for empty data. An incomplete last triple is skipped.
  for (std::size_t at = 0; at + 2 < data.size(); at += 3) {
    // A plain char may be signed, and without the cast a count byte of 0xFF could come out as -1
    // instead of 255.
    runs.push_back(TileRun{static_cast<std::uint8_t>(data[at]),
                       Tile{static_cast<std::uint8_t>(data[at + 1]), static_cast<std::uint8_t>(data[at + 2])}});
  }
  return runs;
}

// A grid of `fill` with tiles first..last (numbers, inclusive) set to `other`.
TileGrid gridWith(Tile fill, int first, int last, Tile other) {
  // Tile numbers run from 1 to 1500, 60 columns by 25 rows. A range of 0 to 0 therefore matches no
  // tile and leaves the grid uniform.
  TileGrid grid;
  for (int number = 1; number <= 1500; ++number) grid.tile(number) = number >= first && number <= last ? other : fill;
  return grid;
}

TEST(TileCoding, BlankScreenGivesSevenRuns) {
  const TextScreen blank;
  const ByteString data = codeTiles(scanBoard(blank.bytes()).tiles, false);
  // The counts add up to the whole board: 1 + 5 x 255 + 224 = 1500, where 0xE0 is 224. The
  // explicit length 21 is needed because element 0 puts zero bytes into the data.
  EXPECT_EQ(data, ByteString("\x01\x04\x1F\xFF\x00\x07\xFF\x00\x07\xFF\x00\x07\xFF\x00\x07\xFF\x00\x07\xE0\x00\x07", 21));
}

TEST(TileCoding, EqualTilesSplitAt255) {
  const Tile a = tile(4, 0x1F);
  const Tile b = tile(0, 0x07);
  struct Case {
    const char* name;
    TileGrid grid;
    std::vector<TileRun> expected;
  };
  // A full run closes at 255 and the rest starts afresh. 256 equal tiles give runs of 255 and 1,
  // and the other 1244 give four full runs and one of 224. At 255 and 510 no empty run may stand
  // between the two tiles.
  const Case cases[] = {
      {"1500 equal tiles", gridWith(a, 0, 0, a), {{255, a}, {255, a}, {255, a}, {255, a}, {255, a}, {225, a}}},
      {"255 then different", gridWith(b, 1, 255, a), {{255, a}, {255, b}, {255, b}, {255, b}, {255, b}, {225, b}}},
      {"256 then different", gridWith(b, 1, 256, a), {{255, a}, {1, a}, {255, b}, {255, b}, {255, b}, {255, b}, {224, b}}},
      {"510 then different", gridWith(b, 1, 510, a), {{255, a}, {255, a}, {255, b}, {255, b}, {255, b}, {225, b}}},
  };
  for (const Case& c : cases) EXPECT_EQ(runsOf(codeTiles(c.grid, false)), c.expected) << c.name;
}

TEST(TileCoding, RunsGoOnAcrossRowEnds) {
  const Tile wall = tile(21, 0x0E);
  const Tile floor = tile(0, 0x07);
  // Tiles 50-70 end row 0 and start row 1.
  const std::vector<TileRun> runs = runsOf(codeTiles(gridWith(floor, 50, 70, wall), false));
  // Tiles 50 to 60 are the last 11 of row 0 and 61 to 70 the first 10 of row 1; together they have
  // to make one run of 21. The size is checked first because the next lines index the vector.
  ASSERT_GE(runs.size(), 3u);
  EXPECT_EQ(runs[0], (TileRun{49, floor}));
  EXPECT_EQ(runs[1], (TileRun{21, wall}));
  EXPECT_EQ(runs[2], (TileRun{255, floor}));
}

TEST(TileCoding, SameElementWithOtherColourStartsARun) {
  // A single tile in another colour is enough to break the run, so element and colour both belong
  // to the comparison.
  const std::vector<TileRun> runs = runsOf(codeTiles(gridWith(tile(0, 0x07), 11, 11, tile(0, 0x0F)), false));
  ASSERT_GE(runs.size(), 3u);
  EXPECT_EQ(runs[0], (TileRun{10, tile(0, 0x07)}));
  EXPECT_EQ(runs[1], (TileRun{1, tile(0, 0x0F)}));
  EXPECT_EQ(runs[2], (TileRun{255, tile(0, 0x07)}));
}

TEST(TileCoding, OtherElementWithSameColourStartsARun) {
  const std::vector<TileRun> runs = runsOf(codeTiles(gridWith(tile(0, 0x07), 2, 3, tile(1, 0x07)), false));
  ASSERT_GE(runs.size(), 3u);
  EXPECT_EQ(runs[0], (TileRun{1, tile(0, 0x07)}));
  EXPECT_EQ(runs[1], (TileRun{2, tile(1, 0x07)}));
}

TEST(TileCoding, NoCompressionGivesOneRunPerTile) {
  const TextScreen blank;
  const ByteString data = codeTiles(scanBoard(blank.bytes()).tiles, true);
  // 1500 tiles of three bytes each. Even equal neighbours stay apart, so the size does not depend
  // on the picture.
  ASSERT_EQ(data.size(), 4500u);
  const std::vector<TileRun> runs = runsOf(data);
  EXPECT_EQ(runs[0], (TileRun{1, tile(4, 0x1F)}));
  for (std::size_t i = 1; i < runs.size(); ++i) ASSERT_EQ(runs[i], (TileRun{1, tile(0, 0x07)})) << "run " << i;
}

// Any grid: the runs give back the tiles in order, none is empty or longer
// than 255, and two neighbouring runs of one tile only follow a full run.
TEST(TileCoding, RunsReproduceAnyGrid) {
  // The fixed seed makes each run of the test build the same grids. Unsigned arithmetic wraps by
  // definition, so the multiplication below cannot overflow.
  std::uint32_t seed = 99;
  for (int trial = 0; trial < 20; ++trial) {
    TileGrid grid;
    Tile current = tile(0, 0x07);
    for (int number = 1; number <= 1500; ++number) {
      // In every fourth trial the tile is redrawn about once in 400 steps, otherwise about once in
      // 6. There are three elements and two colours, so a draw can also repeat the current tile,
      // and that has to prolong the run.
      seed = seed * 1103515245u + 12345u;
      // Long stretches now and then, so that the 255 limit is reached too.
      if ((seed >> 16) % (trial % 4 == 0 ? 400 : 6) == 0) current = tile((seed >> 8) % 3, (seed >> 20) % 2);
      grid.tile(number) = current;
    }
    for (bool noCompression : {false, true}) {
      const std::vector<TileRun> runs = runsOf(codeTiles(grid, noCompression));
      std::vector<Tile> expanded;
      for (std::size_t i = 0; i < runs.size(); ++i) {
        ASSERT_GE(runs[i].count, 1) << "trial " << trial;
        ASSERT_LE(runs[i].count, noCompression ? 1 : 255) << "trial " << trial;
        // Equal neighbours are legal only when the limit forced the split. A shorter run before
        // its equal would mean that the coder stopped too soon.
        if (i > 0 && !noCompression && runs[i].tile == runs[i - 1].tile) {
          ASSERT_EQ(runs[i - 1].count, 255) << "trial " << trial << " run " << i;
        }
        expanded.insert(expanded.end(), static_cast<std::size_t>(runs[i].count), runs[i].tile);
      }
      // Lengths are compared along with the tiles, so runs that cover fewer or more than 1500
      // tiles fail here as well.
      ASSERT_EQ(expanded, std::vector<Tile>(grid.begin(), grid.end())) << "trial " << trial;
    }
  }
}

}  // namespace
}  // namespace quarnel
