// The 80 x 25 window: cut where asked, blanks outside the art, a warning for
// each way it differs, and the screen image file around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/formats/write_bsv.h"
#include "art/picture/window.h"

namespace quarnel {
namespace {

// A picture whose cell (row, column) holds glyph row + column, attribute row.
ArtImage numberedImage(int width, int height) {
  ArtImage image;
  image.width = width;
  image.height = height;
  // Glyphs run from 1 to 200 and attributes stay below 128, so neither the glyph 0 warning nor the
  // one for bright backgrounds can arise unless a test sets such a cell itself.
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      image.cells.push_back({std::uint8_t(1 + (row + column) % 200), std::uint8_t(row % 128)});
  return image;
}

// Reads back a pair of glyph and attribute; the last cell, (24, 79), starts at byte (24 * 80 + 79)
// * 2 = 3998.
ArtCell windowCell(const WindowCells& cells, int row, int column) {
  const auto at = static_cast<std::size_t>((row * kScreenColumns + column) * 2);
  return {cells[at], cells[at + 1]};
}

TEST(ArtWindow, CutsAtThePlaceWithBlanksOutside) {
  const ArtImage image = numberedImage(100, 30);
  std::vector<std::string> warnings;
  // The window covers art rows 10 to 34 and columns 30 to 109, but the art ends at row 29 and
  // column 99. Window rows from 20 and columns from 70 are therefore blank.
  const WindowCells cells = cutWindow(image, {.place = {10, 30}}, warnings);
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column) {
      SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
      EXPECT_EQ(windowCell(cells, row, column), image.at(row + 10, column + 30));
    }
  // The loop takes its blanks from at(), so this line pins what a blank is: a space in attribute
  // 0x07.
  EXPECT_EQ(windowCell(cells, 24, 79), (ArtCell{' ', 0x07}));
  // Messages count from 1, so the art rows 0 to 9 above the window are reported as 1-10. Nothing
  // is cut off below or to the right.
  EXPECT_EQ(warnings, (std::vector<std::string>{"rows 1-10 of 30 lie outside the window",
                                                "columns 1-30 of 100 lie outside the window"}));
}

TEST(ArtWindow, EveryCellIsTheArtsOrABlankWhereverTheWindowLies) {
  struct Case {
    int width, height;
    WindowPlace place;
  };
  // {0, 100} starts just past the last column and {40, 0} below the last row, so those windows
  // hold nothing but blanks; {28, 0} still catches two rows.
  const Case cases[] = {{10, 3, {0, 0}},    {100, 30, {0, 50}}, {100, 30, {28, 0}},
                        {100, 30, {0, 100}}, {100, 30, {40, 0}}, {80, 25, {0, 0}}};
  for (const Case& c : cases) {
    const ArtImage image = numberedImage(c.width, c.height);
    std::vector<std::string> warnings;
    const WindowCells cells = cutWindow(image, {.place = c.place}, warnings);
    for (int row = 0; row < 25; ++row)
      for (int column = 0; column < 80; ++column)
        ASSERT_EQ(windowCell(cells, row, column), image.at(row + c.place.row, column + c.place.column))
            << c.width << "x" << c.height << " at " << c.place.row << "," << c.place.column << ": " << row << ","
            << column;
  }
}

TEST(ArtWindow, Warnings) {
  struct Case {
    const char* name;
    ArtImage image;
    WindowOptions options;
    std::vector<std::string> warnings;
  };
  ArtImage ice = numberedImage(80, 25);
  ice.iceColours = true;
  // Both attributes have bit 7 set, which makes the expected count 2.
  ice.cells[5].attribute = 0x9F;
  ice.cells[6].attribute = 0x80;
  // Copied after the two cells are set, so the pictures differ in the iCE flag alone and the
  // warning must depend on it.
  ArtImage blink = ice;
  blink.iceColours = false;
  ArtImage nul = numberedImage(80, 25);
  nul.cells[0].glyph = 0;
  // Ranges name the art's rows or columns that are cut off. A window at row 20 shows rows 21 to 45
  // of 60, which leaves 1-20 and 46-60. Small art loses nothing and so gets no warning, though
  // much of its window is blank.
  const std::vector<Case> cases = {
      {"exact fit", numberedImage(80, 25), {}, {}},
      {"small art", numberedImage(10, 3), {}, {}},
      {"taller", numberedImage(80, 59), {}, {"rows 26-59 of 59 lie outside the window"}},
      {"wider", numberedImage(81, 25), {}, {"columns 81 of 81 lie outside the window"}},
      {"window in the middle", numberedImage(80, 60), {.place = {20, 0}},
       {"rows 1-20 and 46-60 of 60 lie outside the window"}},
      {"window past the art", numberedImage(80, 10), {.place = {30, 0}}, {"rows 1-10 of 10 lie outside the window"}},
      {"iCE bright backgrounds", ice, {}, {"2 cells have a bright background in iCE colours, which blinks in the image"}},
      {"blink is blink", blink, {}, {}},
      {"glyph 0", nul, {}, {"1 cell holds glyph 0, a text element on a board (--nul-as-blank makes them blanks)"}},
      {"glyph 0 as blank", nul, {.place = {}, .nulAsBlank = true}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> warnings;
    cutWindow(c.image, c.options, warnings);
    EXPECT_EQ(warnings, c.warnings);
  }
  std::vector<std::string> warnings;
  const WindowCells cells = cutWindow(nul, {.place = {}, .nulAsBlank = true}, warnings);
  // Only the glyph is replaced: the cell keeps its attribute 0 and does not become the 0x07 blank
  // used outside the art.
  EXPECT_EQ(windowCell(cells, 0, 0), (ArtCell{' ', 0}));
}

TEST(ArtWindow, ScreenImageFile) {
  WindowCells cells{};
  // Multiplying by 7 modulo 256 gives 256 different values before repeating, so cells that were
  // shifted or swapped in the file would show.
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = std::uint8_t(i * 7);
  const std::string file = bsvFile(cells);
  ASSERT_EQ(file.size(), 4007u);
  // The length is given because the literal contains zero bytes; without it the string would end
  // after the first byte.
  EXPECT_EQ(file.substr(0, 7), std::string("\xFD\x00\xB8\x00\x00\xA0\x0F", 7));
  EXPECT_EQ(file.substr(7), std::string(cells.begin(), cells.end()));
}

}  // namespace
}  // namespace quarnel
