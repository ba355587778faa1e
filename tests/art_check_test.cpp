// quarnel-art check as a user runs it: a picture with one cell of each
// kind of loss gives exactly that kind, at that cell's row and column, and
// exits 1; a picture that loses nothing says so and exits 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "art/picture/window.h"
#include "support/art_runs.h"
#include "support/png_pixels.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

using testing::cellBytes;
using testing::runArt;
using testing::TempDir;

// Blanks in light grey on black with the smiling face at row 11, column 31
// (counted from 1), in its own colour: a board keeps all of it.
WindowCells losslessCells() {
  WindowCells cells{};
  for (std::size_t at = 0; at < cells.size(); at += 2) {
    cells[at] = ' ';
    cells[at + 1] = 0x07;
  }
  cells[(10 * 80 + 30) * 2] = 2;
  cells[(10 * 80 + 30) * 2 + 1] = 0x1F;
  return cells;
}

void put(WindowCells& cells, int row, int column, int glyph, int attribute) {
  cells[static_cast<std::size_t>((row * 80 + column) * 2)] = static_cast<std::uint8_t>(glyph);
  cells[static_cast<std::size_t>((row * 80 + column) * 2 + 1)] = static_cast<std::uint8_t>(attribute);
}

TEST(ArtCheck, APictureThatLosesNothingSaysSoAndExitsZero) {
  TempDir dir;
  dir.write("fine.bin", cellBytes(losslessCells()));
  const auto result = runArt({"check", "fine.bin"}, dir.path());
  EXPECT_EQ(result.exitStatus, 0) << result.errors;
  EXPECT_EQ(result.output, "fine.bin: the board keeps everything drawn in the left 60 columns\n");
}

TEST(ArtCheck, OneCellOfEachKindGivesExactlyThatKindAtItsPlace) {
  struct Case {
    const char* name;
    int row, column, glyph, attribute;
    std::string line;
  };
  const Case cases[] = {
      {"a phi", 3, 7, 232, 0x0E, "glyphs that become empty tiles (nothing shows in the game): 1 cell (row 4 column 8)"},
      {"a white smiling face", 0, 59, 1, 0x07,
       "glyphs that become empty tiles (nothing shows in the game): 1 cell (row 1 column 60)"},
      {"a yellow letter on blue", 2, 5, 'A', 0x1E,
       "text elements whose foreground colour is dropped: 1 cell (row 3 column 6)"},
      {"a blank on red", 24, 0, ' ', 0x40,
       "blanks on a coloured background that become text elements: 1 cell (row 25 column 1)"},
      {"glyph 0", 12, 40, 0, 0x07,
       "glyph 0 cells (text elements of glyph 0; --nul-as-blank makes them blanks): 1 cell (row 13 column 41)"},
      {"a note right of the board", 5, 70, 'x', 0x07,
       "content in columns 61-80, which the board never reads: 1 cell (row 6 column 71)"},
      {"a blank on blue right of the board", 0, 60, ' ', 0x10,
       "content in columns 61-80, which the board never reads: 1 cell (row 1 column 61)"},
      {"no smiley", 10, 30, ' ', 0x07,
       "no smiley (glyph 2): the top-left tile is overwritten with the player: 1 cell (row 1 column 1)"},
      {"a second smiley", 1, 2, 2, 0x0C,
       "several smileys: only the last, row 11 column 31, places the player; the others stay smileys in their "
       "colours: 1 cell (row 2 column 3)"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    WindowCells cells = losslessCells();
    put(cells, c.row, c.column, c.glyph, c.attribute);
    dir.write("one.bin", cellBytes(cells));
    const auto result = runArt({"check", "one.bin"}, dir.path());
    EXPECT_EQ(result.exitStatus, 1) << c.name;
    EXPECT_EQ(result.output, "one.bin: " + c.line + "\n") << c.name;
  }
}

TEST(ArtCheck, CellsAreNamedInTheArtsRowsAndColumns) {
  TempDir dir;
  WindowCells cells = losslessCells();
  put(cells, 7, 9, 250, 0x07);
  dir.write("art.bin", cellBytes(cells));
  const auto result = runArt({"check", "art.bin", "--row", "2", "--col", "3"}, dir.path());
  // The middle dot is at row 6, column 7 of the window: row 8, column 10 of the art.
  EXPECT_NE(result.output.find("glyphs that become empty tiles (nothing shows in the game): 1 cell (row 8 column 10)"),
            std::string::npos)
      << result.output;
}

TEST(ArtCheck, ThePictureMarksTheCellsTheBoardLoses) {
  TempDir dir;
  WindowCells cells = losslessCells();
  put(cells, 3, 7, 232, 0x0E);
  dir.write("one.bin", cellBytes(cells));
  const auto result = runArt({"check", "one.bin", "-o", "marked.png"}, dir.path());
  EXPECT_EQ(result.exitStatus, 1) << result.errors;
  const std::optional<testing::Pixels> picture = testing::decodePng(TempDir::read(dir / "marked.png"));
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->width, 640);
  // The top-left pixel of a cell is its background: the lost cell's is the
  // mark's magenta, its neighbour's stays black.
  auto rgbAt = [&](int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture->width) +
                            static_cast<std::size_t>(x)) * 4;
    return std::vector<int>{picture->rgba[at], picture->rgba[at + 1], picture->rgba[at + 2]};
  };
  EXPECT_EQ(rgbAt(7 * 8, 3 * 16), (std::vector<int>{0xAA, 0x00, 0xAA}));
  EXPECT_EQ(rgbAt(8 * 8, 3 * 16), (std::vector<int>{0x00, 0x00, 0x00}));
}

}  // namespace
}  // namespace quarnel
