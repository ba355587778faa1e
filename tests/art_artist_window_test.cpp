// The choices an artist makes about the window: the busiest 80 x 25 window
// (--window auto), and iCE art flattened so that nothing blinks (--ice
// flatten), which on half-block art draws exactly as the field's renderer
// draws the source in iCE colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "art/picture/busiest_window.h"
#include "art/picture/ice_flatten.h"
#include "art/picture/png_picture.h"
#include "art/picture/window.h"
#include "support/art_runs.h"
#include "support/art_samples.h"
#include "support/png_pixels.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

ArtImage blankArt(int width, int height) {
  ArtImage image;
  image.width = width;
  image.height = height;
  // Cells lie row by row, as draw expects. A default cell has to count as undrawn, or every window
  // would tie at the top left.
  image.cells.assign(static_cast<std::size_t>(width * height), ArtCell{});
  return image;
}

// Nothing is clipped: the rectangle has to lie inside the image, or cells land in the next row or
// beyond the vector.
void draw(ArtImage& image, int top, int left, int rows, int columns, ArtCell cell = {'#', 0x0E}) {
  for (int row = top; row < top + rows; ++row)
    for (int column = left; column < left + columns; ++column)
      image.cells[static_cast<std::size_t>(row * image.width + column)] = cell;
}

TEST(BusiestWindow, HoldsTheMostDrawnCellsTopmostThenLeftmost) {
  struct Case {
    const char* name;
    ArtImage image;
    WindowPlace want;
  };
  std::vector<Case> cases;
  {
    // Rows 60-89 are drawn, so the windows starting at rows 60 to 65 are all full; the topmost
    // wins.
    ArtImage art = blankArt(80, 100);
    draw(art, 60, 0, 30, 80);
    cases.push_back({"drawing low in tall art", art, {60, 0}});
  }
  {
    // Columns 100-129 are drawn. A window of 80 columns first holds them all when it starts at
    // column 50, as 50 + 79 = 129.
    ArtImage art = blankArt(160, 25);
    draw(art, 0, 100, 25, 30);
    cases.push_back({"the drawing ends a wide art's first window the tie keeps leftmost", art, {0, 50}});
  }
  {
    // Rows 10 to 41 span 32 rows, too many for one window of 25, so no window holds both bands.
    ArtImage art = blankArt(80, 60);
    draw(art, 10, 0, 2, 80);
    draw(art, 40, 0, 2, 80);
    cases.push_back({"two alike: the topmost", art, {0, 0}});
  }
  {
    // Row 55 is the one row that shows, and the first window to reach it starts at 55 - 24 = 31.
    ArtImage art = blankArt(80, 60);
    draw(art, 30, 0, 10, 80, {' ', 0x07});  // blanks on black are not drawn
    draw(art, 50, 0, 1, 80, {'x', 0x00});   // nor black glyphs on black
    draw(art, 55, 0, 1, 80, {' ', 0x10});   // a background is
    cases.push_back({"only what shows counts", art, {31, 0}});
  }
  cases.push_back({"smaller than the window", blankArt(40, 10), {0, 0}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WindowPlace place = busiestWindow(c.image);
    EXPECT_EQ(place.row, c.want.row);
    EXPECT_EQ(place.column, c.want.column);
  }
}

TEST(BusiestWindow, AutoWindowIsSaidAndUsed) {
  TempDir dir;
  std::string art(80 * 2 * 60, ' ');
  for (std::size_t at = 0; at < art.size(); at += 2) art[at + 1] = 0x07;
  // Rows 41-50 drawn (counted from 1): every window from row 26 to row 36 holds them all.
  for (std::size_t at = 80 * 2 * 40; at < 80 * 2 * 50; at += 2) art[at] = 'x';
  dir.write("tall.bin", art);
  const auto run = testing::runArt({"import", "tall.bin", "--width", "80", "--window", "auto"}, dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_NE(run.errors.find("quarnel-art: tall.bin: note: --window auto took the window at --row 26 --col 1, the "
                            "one with the most drawn cells\n"),
            std::string::npos)
      << run.errors;
  // The choice is a note, not a warning: --strict still writes the image.
  dir.write("screen.bin", art.substr(0, 4000));
  // The first 4,000 bytes are 25 rows of blanks: nothing is drawn, and the choice is still row 1,
  // column 1.
  const auto strict = testing::runArt({"--strict", "import", "screen.bin", "--window", "auto"}, dir.path());
  EXPECT_EQ(strict.exitStatus, 0) << strict.errors;
  EXPECT_EQ(strict.errors, "quarnel-art: screen.bin: note: --window auto took the window at --row 1 --col 1, the "
                           "one with the most drawn cells\n");
  EXPECT_TRUE(fs::exists(dir / "screen.bsv"));
  const std::string image = TempDir::read(dir / "tall.bsv");
  // 7 bytes stand in front of the window's 4,000, which run 160 to a row. The window starts at art
  // row 26, so its row 14 is art row 40, still blank; its rows 15 and 24 are art rows 41 and 50,
  // the first and last drawn.
  ASSERT_EQ(image.size(), 4007u);
  EXPECT_EQ(image[7 + 2 * 80 * 14], ' ');
  EXPECT_EQ(image[7 + 2 * 80 * 15], 'x');
  EXPECT_EQ(image[7 + 2 * 80 * 24], 'x');
  const auto info = testing::runArt({"info", "tall.bin", "--width", "80", "--window", "auto"}, dir.path());
  EXPECT_NE(info.output.find("  window: --row 26 --col 1 (--window auto: the one with the most drawn cells)\n"),
            std::string::npos)
      << info.output;
  // In info the choice is part of the report on standard output, so standard error stays empty.
  EXPECT_EQ(info.errors, "");
  // Without the option info names the window it would take.
  const auto plain = testing::runArt({"info", "tall.bin", "--width", "80"}, dir.path());
  EXPECT_NE(plain.output.find("  window: --row 1 --col 1 (--window auto takes --row 26 --col 1, the one with the "
                              "most drawn cells)\n"),
            std::string::npos)
      << plain.output;
}

TEST(IceFlatten, ComplementsWhereTheyFitElseTheNearestDarkBackground) {
  struct Case {
    const char* name;
    ArtCell cell;
    ArtCell want;
    // What flattenIce returns: the cells inside the window whose look had to change.
    long approximated;
  };
  // A half block can trade its halves and colours together: 223 in 0xC1 is colour 1 above colour
  // 12, and 220 in 0x1C draws the same with the bright one as foreground. A blank shows only its
  // background, so 0x9E becomes a full block in colour 9. In 0xCE both colours are bright and no
  // swap helps, so background 12 becomes 4 and the cell counts as approximated.
  const std::vector<Case> cases = {
      {"dark background stays", {'A', 0x1E}, {'A', 0x1E}, 0},
      {"blank to full block", {' ', 0x9E}, {219, 0x09}, 0},
      {"glyph 255 too", {255, 0xC2}, {219, 0x0C}, 0},
      {"full block keeps its foreground", {219, 0xAE}, {219, 0x2E}, 0},
      {"upper half to lower half", {223, 0xC1}, {220, 0x1C}, 0},
      {"lower half to upper half", {220, 0xF4}, {223, 0x4F}, 0},
      {"left half to right half", {221, 0xB6}, {222, 0x6B}, 0},
      {"right half to left half", {222, 0x97}, {221, 0x79}, 0},
      {"half block with a bright foreground does not fit", {223, 0xCE}, {223, 0x4E}, 1},
      {"other glyphs take the nearest dark background", {'A', 0xF0}, {'A', 0x70}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArtImage image = blankArt(1, 1);
    image.cells[0] = c.cell;
    image.iceColours = true;
    EXPECT_EQ(flattenIce(image, {}), c.approximated);
    EXPECT_EQ(image.cells[0], c.want);
    EXPECT_FALSE(image.iceColours);
  }
  ArtImage blinking = blankArt(1, 1);
  blinking.cells[0] = {'A', 0xF0};
  EXPECT_EQ(flattenIce(blinking, {}), 0) << "bit 7 that blinks is left to the window's warning";
  EXPECT_EQ(blinking.cells[0], (ArtCell{'A', 0xF0}));
  // Row 27 lies below the default window's rows 0-24: its cell is changed all the same, but not
  // counted.
  ArtImage outside = blankArt(1, 30);
  outside.iceColours = true;
  outside.cells[27] = {'A', 0xF0};
  EXPECT_EQ(flattenIce(outside, {}), 0) << "only the window's cells are counted";
  EXPECT_EQ(outside.cells[27], (ArtCell{'A', 0x70}));
}

// Half-block art in iCE colours: blanks, full blocks and half blocks in
// dark foregrounds on bright backgrounds, and bright ones on dark.
WindowCells halfBlockArt(unsigned seed) {
  // The fixed seed makes a failing picture repeatable, which is why the failure message names it.
  std::mt19937 random(seed);
  const std::uint8_t glyphs[] = {' ', 219, 220, 223, 221, 222, 255};
  WindowCells cells{};
  for (std::size_t at = 0; at < cells.size(); at += 2) {
    cells[at] = glyphs[random() % 7];
    // Only full blocks and spaces may get a bright foreground. On a half block it could meet a
    // bright background, which has no exact complement, and flattenIce would not return 0.
    const unsigned foreground = random() % 8 + (cells[at] == 219 || cells[at] == ' ' ? (random() % 2) * 8 : 0);
    cells[at + 1] = static_cast<std::uint8_t>(foreground | (random() % 16) << 4);
  }
  return cells;
}

TEST(IceFlatten, HalfBlockArtDrawsAsTheRenderersIcePicture) {
  if (!testing::ansiloveInstalled()) GTEST_SKIP() << "the ansilove command is not installed";
  for (unsigned seed : {1u, 2u}) {
    const WindowCells source = halfBlockArt(seed);
    TempDir dir;
    const fs::path bin = dir.write("source.bin", testing::cellBytes(source));
    // -i asks for iCE colours and -c for 80 columns, as the raw cells carry no width of their own.
    const auto run = testing::runProcess(QUARNEL_ANSILOVE, {"-q", "-i", "-c", "80", "-o", "source.png", bin.string()},
                                         "", dir.path());
    ASSERT_EQ(run.exitStatus, 0) << run.errors;

    ArtImage image = blankArt(80, 25);
    for (std::size_t cell = 0; cell < image.cells.size(); ++cell)
      image.cells[cell] = {source[2 * cell], source[2 * cell + 1]};
    image.iceColours = true;
    // Every cell made by halfBlockArt has an exact complement, so nothing may be approximated.
    EXPECT_EQ(flattenIce(image, {}), 0);
    std::vector<std::string> warnings;
    const WindowCells flat = cutWindow(image, {}, warnings);
    EXPECT_TRUE(warnings.empty()) << "nothing blinks";
    // Pixels are compared, not PNG bytes, since two encoders may pack the same picture
    // differently.
    const auto ours = testing::decodePng(renderPicture(flat, {}));
    const auto theirs = testing::decodePng(TempDir::read(dir / "source.png"));
    ASSERT_TRUE(ours && theirs);
    EXPECT_EQ(testing::firstDifference(*ours, *theirs), "") << "seed " << seed;
  }
}

}  // namespace
}  // namespace quarnel
