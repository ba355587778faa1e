// The scan of a whole screen into the tile grid and the smiley cell.
#include "board/board_scan.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "screen/text_screen.h"

namespace quarnel {
namespace {

// Takes int so that the tests can pass plain numbers; braces would refuse to narrow an int
// variable to a byte.
Tile tile(int element, int colour) { return Tile{static_cast<std::uint8_t>(element), static_cast<std::uint8_t>(colour)}; }

void put(TextScreen& screen, int x, int y, int glyph, int attribute) {
  screen.setCell(TextScreen::cellAt(x, y), static_cast<std::uint8_t>(glyph), static_cast<std::uint8_t>(attribute));
}

// A zero cell is text of code 0, not an empty tile. With no smiling face on the screen, tile 1
// takes the smiley tile, so the loop starts at 2.
TEST(BoardScan, ScreenOfZeroBytes) {
  const std::array<std::uint8_t, 4000> zeros{};
  const ScanResult scan = scanBoard(zeros);
  EXPECT_EQ(scan.smiley, (SmileyCell{0, 0}));
  EXPECT_EQ(scan.tiles.tile(1), tile(4, 0x1F));
  for (int number = 2; number <= 1500; ++number) ASSERT_EQ(scan.tiles.tile(number), tile(53, 0)) << "tile " << number;
}

TEST(BoardScan, TilesAreNumberedRowByRowOverTheLeftSixtyColumns) {
  TextScreen screen;
  put(screen, 0, 0, 'a', 0x07);
  put(screen, 59, 0, 'b', 0x07);
  put(screen, 0, 1, 'c', 0x07);
  put(screen, 37, 12, 'd', 0x07);
  put(screen, 59, 24, 'e', 0x07);
  put(screen, 2, 0, 0x02, 0x07);  // keeps the smiley tile away from the corners
  const ScanResult scan = scanBoard(screen.bytes());
  EXPECT_EQ(scan.tiles.tile(1), tile(53, 'a'));
  EXPECT_EQ(scan.tiles.tile(60), tile(53, 'b'));
  EXPECT_EQ(scan.tiles.tile(61), tile(53, 'c'));
  // Tile numbers start at 1 while columns and rows start at 0, so column 37 of row 12 is tile 758.
  EXPECT_EQ(scan.tiles.tile(12 * 60 + 37 + 1), tile(53, 'd'));
  EXPECT_EQ(scan.tiles.tile(1500), tile(53, 'e'));
  // A cell nobody set is a blank on 0x07, which scans as empty.
  EXPECT_EQ(scan.tiles.tile(2), tile(0, 0x07));
}

TEST(BoardScan, LastSmilingFaceWinsAndEarlierOnesKeepTheirColour) {
  TextScreen screen;
  put(screen, 5, 3, 0x02, 0x0E);
  put(screen, 10, 7, 0x02, 0x4F);
  const ScanResult scan = scanBoard(screen.bytes());
  EXPECT_EQ(scan.smiley, (SmileyCell{10, 7}));
  // Tile 186 is 3 * 60 + 5 + 1 and tile 431 is 7 * 60 + 10 + 1. The face that wins loses its own
  // 0x4F to the smiley tile's 0x1F.
  EXPECT_EQ(scan.tiles.tile(186), tile(4, 0x0E));
  EXPECT_EQ(scan.tiles.tile(431), tile(4, 0x1F));
  // Once a face is found, tile 1 is left alone.
  EXPECT_EQ(scan.tiles.tile(1), tile(0, 0x07));
}

// The place on the screen decides, not the order of writing: in the first case the face at column
// 40 is put first and still wins over column 12.
TEST(BoardScan, ScanOrderDecidesBetweenSmilingFaces) {
  struct Case {
    const char* name;
    SmileyCell first;
    SmileyCell second;
    SmileyCell expected;
  };
  const Case cases[] = {
      {"farther right in one row", {40, 9}, {12, 9}, {40, 9}},
      {"lower row beats farther right", {59, 3}, {0, 4}, {0, 4}},
      {"bottom right corner", {59, 24}, {58, 24}, {59, 24}},
  };
  for (const Case& c : cases) {
    TextScreen screen;
    put(screen, c.first.column, c.first.row, 0x02, 0x0C);
    put(screen, c.second.column, c.second.row, 0x02, 0x0C);
    const ScanResult scan = scanBoard(screen.bytes());
    EXPECT_EQ(scan.smiley, c.expected) << c.name;
    EXPECT_EQ(scan.tiles.tile(tileNumber(c.expected.column, c.expected.row)), tile(4, 0x1F)) << c.name;
  }
}

// The result (0, 0) is the same as for a face in the corner, so the smiley cell alone does not
// tell the two apart.
TEST(BoardScan, WithoutSmilingFaceTileOneIsOverwritten) {
  TextScreen screen;
  put(screen, 0, 0, 219, 0x4E);   // a full block in the corner is lost
  put(screen, 60, 0, 0x02, 0x0E);  // a smiling face outside the board is never seen
  put(screen, 79, 24, 0x02, 0x0E);
  const ScanResult scan = scanBoard(screen.bytes());
  EXPECT_EQ(scan.smiley, (SmileyCell{0, 0}));
  EXPECT_EQ(scan.tiles.tile(1), tile(4, 0x1F));
  EXPECT_EQ(scan.tiles.tile(2), tile(0, 0x07));
}

TEST(BoardScan, ColumnsSixtyToSeventyNineNeverMatter) {
  TextScreen plain;
  put(plain, 30, 10, 0x02, 0x1E);
  put(plain, 59, 11, 'x', 0x30);
  TextScreen noisy = plain;
  std::uint32_t seed = 12345;
  for (int y = 0; y < 25; ++y) {
    for (int x = 60; x < 80; ++x) {
      // Unsigned arithmetic wraps, which keeps the sequence the same everywhere. The glyph and
      // attribute come from the upper bits, as the low bits of such a generator repeat after few
      // steps.
      seed = seed * 1103515245u + 12345u;
      put(noisy, x, y, static_cast<int>(seed >> 24), static_cast<int>((seed >> 16) & 0xFF));
    }
  }
  // This face comes later in scan order than the one at (30, 10) and would win if its column
  // counted, whatever the noise happens to hold.
  put(noisy, 70, 20, 0x02, 0x0E);
  const ScanResult expected = scanBoard(plain.bytes());
  const ScanResult got = scanBoard(noisy.bytes());
  EXPECT_EQ(got.tiles, expected.tiles);
  EXPECT_EQ(got.smiley, (SmileyCell{30, 10}));
}

}  // namespace
}  // namespace quarnel
