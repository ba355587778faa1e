// render --whole: the whole art with the 80 x 25 window's frame in rows and
// columns of its own, every cell of the art still shown, the window's cells
// as the screen image gets them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "art/picture/framed_art.h"
#include "support/art_runs.h"
#include "support/art_samples.h"
#include "support/png_pixels.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Art whose every cell differs from its neighbours.
ArtImage numberedArt(int width, int height) {
  ArtImage image;
  image.width = width;
  image.height = height;
  // The glyph runs from 1 to 251 and the attribute from 1 to 127. As these are different primes, a
  // pair repeats only after 251 x 127 = 31877 cells, more than the art used here has, so a cell
  // taken from the wrong place is noticed.
  for (int cell = 0; cell < width * height; ++cell)
    image.cells.push_back({static_cast<std::uint8_t>(cell % 251 + 1), static_cast<std::uint8_t>(cell % 127 + 1)});
  return image;
}

// Cuts the window without any options, relying on at() to answer for places outside the art. Each
// cell takes two bytes: row 1, column 2 starts at (80 + 2) * 2 = 164.
WindowCells windowOf(const ArtImage& image, WindowPlace place) {
  WindowCells cells{};
  for (int row = 0; row < kScreenRows; ++row)
    for (int column = 0; column < kScreenColumns; ++column) {
      const ArtCell cell = image.at(place.row + row, place.column + column);
      const auto at = static_cast<std::size_t>((row * kScreenColumns + column) * 2);
      cells[at] = cell.glyph;
      cells[at + 1] = cell.attribute;
    }
  return cells;
}

// What each cell of the framed picture should be, found backwards from the
// picture: the frame's rows and columns, else the cell of the art that the
// frame lines before it pushed there.
ArtCell expectedCell(const ArtImage& image, WindowPlace place, int row, int column) {
  // The far lines are 26 rows and 81 columns on, leaving the window's 25 and 80 between. For a
  // window at {5, 10} the frame takes rows 5 and 31 and columns 10 and 91.
  const int top = place.row;  // the frame's rows and columns in the picture
  const int bottom = place.row + kScreenRows + 1;
  const int left = place.column;
  const int right = place.column + kScreenColumns + 1;
  const bool frameRow = row == top || row == bottom;
  const bool frameColumn = column == left || column == right;
  const bool acrossFrame = column >= left && column <= right;
  const bool alongFrame = row >= top && row <= bottom;
  // Corners belong to a frame row and a frame column at once, so they must be settled before
  // either is tested alone.
  if (frameRow && frameColumn)
    return row == top ? (column == left ? kFrameTopLeft : kFrameTopRight)
                      : (column == left ? kFrameBottomLeft : kFrameBottomRight);
  // A frame row runs through the full width of the picture; beyond the corners it holds default
  // cells, because the art there is pushed down as well. Frame columns do the same above and below
  // the window.
  if (frameRow) return acrossFrame ? kFrameAcross : ArtCell{};
  if (frameColumn) return alongFrame ? kFrameDown : ArtCell{};
  // Takes off one for each frame line already passed. With the window at row 5, picture row 4 is
  // art row 4, row 6 is art row 5, and row 32, below both lines, is art row 30.
  const int artRow = row - (row > top ? 1 : 0) - (row > bottom ? 1 : 0);
  const int artColumn = column - (column > left ? 1 : 0) - (column > right ? 1 : 0);
  return image.at(artRow, artColumn);
}

TEST(FramedArt, EveryCellOfTheArtShowsAndTheFrameRingsTheWindow) {
  struct Case {
    const char* name;
    ArtImage image;
    WindowPlace place;
    int width;
    int height;
  };
  // The sizes are the art's, grown where needed to hold the window, plus two for the frame. A
  // window at {20, 50} ends at row 45 and column 130, so art of 100 x 30 becomes 132 x 47, and art
  // of 40 x 10 grows to 80 x 25 and becomes 82 x 27.
  const std::vector<Case> cases = {
      {"the window inside larger art", numberedArt(100, 40), {5, 10}, 102, 42},
      {"the window at the top left", numberedArt(90, 30), {0, 0}, 92, 32},
      {"the window at the bottom right", numberedArt(90, 30), {5, 10}, 92, 32},
      {"art as large as the window", numberedArt(80, 25), {0, 0}, 82, 27},
      {"art smaller than the window: grown to hold it", numberedArt(40, 10), {0, 0}, 82, 27},
      {"a window reaching past the art", numberedArt(100, 30), {20, 50}, 132, 47},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ArtImage framed = framedArt(c.image, c.place, windowOf(c.image, c.place));
    ASSERT_EQ(framed.width, c.width);
    ASSERT_EQ(framed.height, c.height);
    // Every cell is checked, but the count lets the first mismatch alone be reported; one shifted
    // row would otherwise give a flood of failures.
    int wrong = 0;
    for (int row = 0; row < framed.height; ++row)
      for (int column = 0; column < framed.width; ++column)
        if (!(framed.at(row, column) == expectedCell(c.image, c.place, row, column)) && wrong++ == 0)
          ADD_FAILURE() << "row " << row << ", column " << column;
  }
}

TEST(FramedArt, InsideTheFrameStandTheWindowsCells) {
  const ArtImage image = numberedArt(100, 40);
  WindowCells window = windowOf(image, {3, 4});
  // The window now differs from the art at its first cell, so the test can tell which of the two
  // the inside of the frame is drawn from. That cell stands at (4, 5), one past the window's place
  // {3, 4} both ways.
  window[0] = ' ';  // as --nul-as-blank makes a cell of the window
  const ArtImage framed = framedArt(image, {3, 4}, window);
  EXPECT_EQ(framed.at(4, 5), (ArtCell{' ', window[1]}));
  // The next cell was not altered, so it still equals the art's cell at (3, 5).
  EXPECT_EQ(framed.at(4, 6), image.at(3, 5));
}

// The bytes carry no size, so whoever reads them must be told the width: 100 for the art and 102
// for the framed cells.
std::string binOf(const std::vector<ArtCell>& cells) {
  std::string bytes;
  for (const ArtCell& cell : cells) {
    bytes += static_cast<char>(cell.glyph);
    bytes += static_cast<char>(cell.attribute);
  }
  return bytes;
}

// The picture render --whole draws is the field's renderer's picture of the
// framed cells, at the letter spacing asked for.
TEST(RenderWhole, DrawsTheFramedArt) {
  if (!testing::ansiloveInstalled()) GTEST_SKIP() << "the ansilove command is not installed";
  TempDir dir;
  ArtImage image = numberedArt(100, 40);
  for (ArtCell& cell : image.cells) cell.attribute &= 0x7F;  // nothing blinks, so the two draw alike
  dir.write("wide.bin", binOf(image.cells));
  const WindowPlace place{5, 10};
  // The reference is built with expectedCell and not with framedArt, so a mistake in the framing
  // cannot appear in both pictures and cancel out.
  std::vector<ArtCell> framed;
  for (int row = 0; row < 42; ++row)
    for (int column = 0; column < 102; ++column) framed.push_back(expectedCell(image, place, row, column));
  dir.write("framed.bin", binOf(framed));

  for (const bool nine : {false, true}) {
    SCOPED_TRACE(nine ? "9 pixels" : "8 pixels");
    // The command counts rows and columns from 1, so --row 6 and --col 11 name the place {5, 10}.
    std::vector<std::string> arguments = {"render", "wide.bin", "--width", "100", "--row", "6", "--col", "11",
                                          "--whole", "-o", "ours.png"};
    if (nine) arguments.push_back("--nine");
    const auto run = testing::runArt(arguments, dir.path());
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    std::vector<std::string> theirs = {"-q", "-c", "102", "-o", "theirs.png", "framed.bin"};
    // Both programs must use the same letter spacing, or the pictures differ in width: 102 columns
    // give 816 pixels at 8 and 918 at 9.
    if (nine) theirs.insert(theirs.begin(), {"-b", "9"});
    ASSERT_EQ(testing::runProcess(QUARNEL_ANSILOVE, theirs, "", dir.path()).exitStatus, 0);
    const auto ours = testing::decodePng(TempDir::read(dir / "ours.png"));
    const auto reference = testing::decodePng(TempDir::read(dir / "theirs.png"));
    // Decoding can fail on either side, so both results are checked before they are dereferenced.
    ASSERT_TRUE(ours && reference);
    EXPECT_EQ(ours->width, 102 * (nine ? 9 : 8));
    EXPECT_EQ(testing::firstDifference(*ours, *reference), "");
  }
}

TEST(RenderWhole, RefusesArtTooLargeToDraw) {
  struct Case {
    const char* name;
    int width;
    int height;
    std::string error;
  };
  // Each case breaks one limit. 4002 x 302 is 1208604 cells, above 1048576, though its width is
  // allowed; 4098 x 32 is just 131136 cells but two columns too wide.
  for (const Case& c : std::vector<Case>{
           {"more than a million cells", 4000, 300,
            "the whole art with its frame is 4002 x 302 cells, more than render --whole draws (1048576 cells); "
            "render draws its window without --whole"},
           {"wider than the renderer draws", 4096, 30,
            "the whole art with its frame is 4098 columns wide, more than render --whole draws (4096); render "
            "draws its window without --whole"}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("huge.bin", std::string(static_cast<std::size_t>(c.width * c.height * 2), '\x1F'));
    const std::string width = std::to_string(c.width);
    const auto run = testing::runArt({"render", "huge.bin", "--width", width, "--whole"}, dir.path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.errors.find("quarnel-art: huge.bin: " + c.error + "\n"), std::string::npos) << run.errors;
    // A refusal must leave no picture behind, not even an unfinished one.
    EXPECT_FALSE(fs::exists(dir / "huge.png"));
    // The error message advises leaving out --whole, so the same file must then render.
    EXPECT_EQ(testing::runArt({"render", "huge.bin", "--width", width}, dir.path()).exitStatus, 0);
  }
}

}  // namespace
}  // namespace quarnel
