// The readers against the field's renderer: for each sample of real art
// that ansilove draws, the imported 80 x 25 window, drawn by ansilove as a
// 4,000-byte BIN, must be ansilove's own picture of the source file, pixel
// for pixel, over the window's 640 x 400 pixels. Where ansilove is wrong
// and the readers are right, the test names the difference and leaves out
// exactly those cells.
//
// The samples live outside the repository: QUARNEL_ART_SAMPLES, or
// ../shared/art beside the repository root. Without them the tests skip.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "art/formats/format_table.h"
#include "art/picture/window.h"
#include "art/picture/nearest_colour.h"
#include "support/art_samples.h"
#include "support/png_pixels.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
constexpr int kWindowWidthPixels = kScreenColumns * kCellWidth;
constexpr int kWindowHeightPixels = kScreenRows * kCellHeight;

using testing::samplesFolder;
const auto readFile = testing::readFileBytes;

// A picture as ansilove drew it. Pixels outside it read as black, as blank
// cells draw.
struct Picture {
  testing::Pixels pixels;

  Rgb at(int x, int y) const {
    if (x >= pixels.width || y >= pixels.height) return {};
    const auto i = static_cast<std::size_t>((y * pixels.width + x) * 4);
    return {pixels.rgba[i], pixels.rgba[i + 1], pixels.rgba[i + 2]};
  }
};

Picture readPng(const fs::path& file) {
  const std::optional<testing::Pixels> pixels = testing::decodePng(testing::TempDir::read(file));
  if (!pixels) {
    ADD_FAILURE() << "cannot decode " << file;
    return {};
  }
  return {*pixels};
}

Picture draw(const std::vector<std::string>& options, const fs::path& source, const fs::path& png) {
  std::vector<std::string> arguments = {"-q"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.insert(arguments.end(), {"-o", png.string(), source.string()});
  const testing::ProcessResult result = testing::runProcess(QUARNEL_ANSILOVE, arguments, "", png.parent_path());
  EXPECT_EQ(result.exitStatus, 0) << "ansilove failed on " << source;
  return readPng(png);
}

enum class Colours {
  same,     // the source holds PC colours
  nearest,  // the source's colours are 24-bit: ansilove's pixels taken to the nearest PC colour
};

struct Sample {
  const char* file;
  Colours colours = Colours::same;
};

// ansilove moves TAB eight columns on; the editors' files hold TAB as a
// glyph, and so does the import. The rest of a row from a TAB on differs.
std::set<std::pair<int, int>> cellsAfterTabs(const WindowCells& cells) {
  std::set<std::pair<int, int>> left;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      if (cells[static_cast<std::size_t>((row * kScreenColumns + column) * 2)] != '\t') continue;
      for (int rest = column; rest < kScreenColumns; ++rest) left.insert({row, rest});
      break;
    }
  }
  return left;
}

// Draws `source` with ansilove and the window the readers cut from it as a
// BIN, and says how many pixels of the window differ and where the first
// is ("" when none do).
std::string windowAgainstAnsilove(const fs::path& source, Colours colours) {
  const std::vector<std::uint8_t> bytes = readFile(source);
  const ArtFile image = readArt(bytes, detectFormat(bytes, source.filename().string()), {});
  std::vector<std::string> warnings;
  WindowCells cells = cutWindow(image, {}, warnings);

  // A picture cannot blink: ansilove draws blinking text art on its plain
  // background but a BIN cell with bit 7 on grey, so outside iCE colours
  // the window's bit 7 goes for the drawing. A BIN source is drawn the
  // same way on both sides and keeps it.
  if (!image.iceColours && image.format != ArtFormat::bin)
    for (std::size_t at = 1; at < cells.size(); at += 2) cells[at] &= 0x7F;

  testing::TempDir folder;
  const fs::path window = folder.write("window.bin", std::string(cells.begin(), cells.end()));
  std::vector<std::string> ice;
  if (image.iceColours) ice.emplace_back("-i");
  std::vector<std::string> binOptions = {"-c", "80"};
  binOptions.insert(binOptions.end(), ice.begin(), ice.end());
  std::vector<std::string> sourceOptions = {"-S"};
  sourceOptions.insert(sourceOptions.end(), ice.begin(), ice.end());
  // A BIN without SAUCE is as wide as the reader judged it; ansilove is
  // told that width, as a user views such a file.
  if (image.format == ArtFormat::bin && !image.sauce)
    sourceOptions.insert(sourceOptions.end(), {"-c", std::to_string(image.width)});
  const Picture ours = draw(binOptions, window, folder / "window.png");
  const Picture theirs = draw(sourceOptions, source, folder / "source.png");
  if (ours.pixels.width != kWindowWidthPixels || ours.pixels.height != kWindowHeightPixels) return "the window drew at another size";

  const std::set<std::pair<int, int>> leftOut = cellsAfterTabs(cells);
  int differing = 0;
  std::string firstDifference;
  for (int y = 0; y < kWindowHeightPixels; ++y) {
    for (int x = 0; x < kWindowWidthPixels; ++x) {
      if (leftOut.count({y / kCellHeight, x / kCellWidth}) != 0) continue;
      Rgb want = theirs.at(x, y);
      if (colours == Colours::nearest) want = kPcColours[nearestPcColour(want).number];
      if (ours.at(x, y) == want) continue;
      if (differing++ == 0)
        firstDifference = "first at cell row " + std::to_string(y / kCellHeight) + ", column " +
                          std::to_string(x / kCellWidth);
    }
  }
  return differing == 0 ? "" : std::to_string(differing) + " pixels differ, " + firstDifference;
}

class ArtRenderer : public ::testing::TestWithParam<Sample> {
 protected:
  void SetUp() override {
    if (!testing::ansiloveInstalled()) GTEST_SKIP() << "the ansilove command is not installed";
    if (!fs::exists(samplesFolder() / GetParam().file))
      GTEST_SKIP() << "no sample art at " << samplesFolder() << " (set QUARNEL_ART_SAMPLES)";
  }
};

TEST_P(ArtRenderer, ImportedWindowDrawsAsTheSource) {
  EXPECT_EQ(windowAgainstAnsilove(samplesFolder() / GetParam().file, GetParam().colours), "");
}

INSTANTIATE_TEST_SUITE_P(Samples, ArtRenderer,
                         ::testing::Values(Sample{"bs-alove.ans"}, Sample{"bs-alove.bin"}, Sample{"bs-alove.xb"},
                                           Sample{"bs-alove.adf"}, Sample{"bs-alove.pcb"},
                                           Sample{"bs-alove.tnd", Colours::nearest}, Sample{"sauce.txt"},
                                           Sample{"controlcharacters.ans"}, Sample{"changelog.ans"}),
                         [](const ::testing::TestParamInfo<Sample>& param) {
                           std::string name = param.param.file;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// UN-ACID.XB brings its own palette and font, which a screen image cannot
// carry: its picture cannot match, and the import says why: its colours are
// taken to the nearest PC colours, or with --palette keep their numbers kept.
TEST(ArtSamples, OwnPaletteAndFontAreReported) {
  const fs::path source = samplesFolder() / "UN-ACID.XB";
  if (!fs::exists(source)) GTEST_SKIP() << "no sample art at " << samplesFolder();
  const std::vector<std::uint8_t> bytes = readFile(source);
  const ArtFile image = readArt(bytes, detectFormat(bytes, "UN-ACID.XB"), {});
  EXPECT_EQ(image.format, ArtFormat::xbin);
  EXPECT_EQ(image.warnings,
            (std::vector<std::string>{"the file's own font cannot be carried; the image shows the standard glyphs",
                                      "the file's own palette is taken to the nearest PC colours: 456 cells change "
                                      "colour visibly (--palette keep keeps the colour numbers)"}));
  EXPECT_EQ(readArt(bytes, ArtFormat::xbin, {.keepPalette = true}).warnings,
            (std::vector<std::string>{"the file's own font cannot be carried; the image shows the standard glyphs",
                                      "the file's own palette cannot be carried; the image shows the PC's 16 colours"}));
}

// The one picture in six formats holds the same cells in each (cells that
// show as blanks alike); the TundraDraw form by nearest colour.
TEST(ArtSamples, OnePictureInSixFormats) {
  const fs::path folder = samplesFolder();
  if (!fs::exists(folder / "bs-alove.ans")) GTEST_SKIP() << "no sample art at " << folder;
  auto cellsOf = [&](const char* file, const ReadOptions& options) {
    const std::vector<std::uint8_t> bytes = readFile(folder / file);
    ArtFile image = readArt(bytes, detectFormat(bytes, file), options);
    EXPECT_EQ(image.width, 80) << file;
    std::vector<ArtCell> cells;
    for (int row = 0; row < 59; ++row)
      for (int column = 0; column < 80; ++column) {
        ArtCell cell = image.at(row, column);
        // A blank's foreground does not show, nor a glyph in its
        // background's colour; the TundraDraw form keeps whatever colour
        // was last set in such cells.
        if (cell.glyph == 0 || cell.glyph == 255 || (cell.attribute & 0x0F) == ((cell.attribute >> 4) & 0x07))
          cell.glyph = ' ';
        if (cell.glyph == ' ') cell.attribute = static_cast<std::uint8_t>((cell.attribute & 0xF0) | 0x07);
        cells.push_back(cell);
      }
    return cells;
  };
  // The first cell where `file` differs from the ANSI form, or "".
  const std::vector<ArtCell> ansi = cellsOf("bs-alove.ans", {});
  auto firstDifference = [&](const char* file, const ReadOptions& options, bool commandGlyphsLeftOut = false) {
    const std::vector<ArtCell> cells = cellsOf(file, options);
    for (std::size_t at = 0; at < cells.size(); ++at) {
      const std::uint8_t glyph = ansi[at].glyph;
      if (commandGlyphsLeftOut && (glyph == 1 || glyph == 2 || glyph == 4 || glyph == 6)) continue;
      if (!(cells[at] == ansi[at]))
        return "row " + std::to_string(at / 80) + ", column " + std::to_string(at % 80) + ": glyph " +
               std::to_string(cells[at].glyph) + " attribute " + std::to_string(cells[at].attribute) + " for glyph " +
               std::to_string(ansi[at].glyph) + " attribute " + std::to_string(ansi[at].attribute);
    }
    return std::string();
  };
  EXPECT_EQ(firstDifference("bs-alove.bin", {.width = 80}), "");
  EXPECT_EQ(firstDifference("bs-alove.xb", {}), "");
  EXPECT_EQ(firstDifference("bs-alove.adf", {}), "");
  EXPECT_EQ(firstDifference("bs-alove.pcb", {}), "");
  // The TundraDraw form leaves out the cells whose glyphs are its command
  // bytes (1, 2, 4, 6): they stand in the ANSI form's stray record text.
  EXPECT_EQ(firstDifference("bs-alove.tnd", {}, true), "");

  const std::vector<std::uint8_t> xb = readFile(folder / "bs-alove.xb");
  EXPECT_TRUE(readArt(xb, ArtFormat::xbin, {}).warnings.empty()) << "bs-alove.xb carries the VGA font";
}

TEST(ArtSamples, SauceCommentsAreRead) {
  const fs::path source = samplesFolder() / "sauce.txt";
  if (!fs::exists(source)) GTEST_SKIP() << "no sample art at " << samplesFolder();
  const std::vector<std::uint8_t> bytes = readFile(source);
  const ArtFile image = readArt(bytes, detectFormat(bytes, "sauce.txt"), {});
  ASSERT_TRUE(image.sauce);
  EXPECT_EQ(image.sauce->title, "Ansilove");
  EXPECT_EQ(image.sauce->comments.size(), 5u);
  EXPECT_EQ(image.height, 1);
}


// The ANSI reader's own fixtures against ansilove, where the two agree.
// Where they do not, the reader follows the editors and ansilove is wrong,
// and the fixture stays out of this table:
// - CSI 31m CSI 1m CSI 1m: ansilove draws dark red; bold twice is bold.
// - CSI K: ansilove erases nothing.
// - SGR 22 (bold off), 25 (blink off), 39 and 49, 90-97 and 100-107, 38
//   and 48: ansilove ignores them.
// - Unknown sequences such as CSI 1;2z: ansilove does not skip them whole.
// - CSI ?33h: ansilove does not switch to iCE colours (it needs -i).
// - CSI 0;0H and a column past the edge in CSI H: ansilove puts the glyph
//   outside the picture or a row up.
// - TAB: ansilove moves 8 columns on; the editors draw glyph 9.
// - 24-bit colours off the PC palette: ansilove draws them as they are.
struct Fixture {
  const char* name;
  std::string file;
};

class AnsiFixtures : public ::testing::TestWithParam<Fixture> {
 protected:
  void SetUp() override {
    if (!testing::ansiloveInstalled()) GTEST_SKIP() << "the ansilove command is not installed";
  }
};

TEST_P(AnsiFixtures, DrawAsAnsiloveDrawsThem) {
  testing::TempDir folder;
  const fs::path source = folder.write("fixture.ans", GetParam().file);
  EXPECT_EQ(windowAgainstAnsilove(source, Colours::same), "");
}

std::string sauceWithWidth(int width, std::uint8_t flags = 0) {
  Sauce sauce;
  sauce.dataType = 1;
  sauce.fileType = 1;
  sauce.tInfo[0] = static_cast<std::uint16_t>(width);
  sauce.flags = flags;
  return sauceTrailer(sauce);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, AnsiFixtures,
    ::testing::Values(
        Fixture{"wrap_at_the_edge", std::string(80, 'x') + "y\x1B[31mz"},
        Fixture{"full_row_then_CR_LF", std::string(80, 'x') + "\r\ny"},
        Fixture{"CR_ignored", "ab\rcd\r\nef"},
        Fixture{"CSI_C_skips_and_wraps", "a\x1B[10Cb\x1B[78Cc\x1B[200Cd"},
        Fixture{"cursor_moves", "\n\n\nab\x1B[2Ac\x1B[1Bd\x1B[9De\x1B[5;10Hf\x1B[Hg"},
        Fixture{"save_and_restore", "ab\x1B[scd\n\nef\x1B[ux"},
        Fixture{"clear_screen", "abc\ndef\x1B[2Jz"},
        Fixture{"colours", "\x1B[0;1;31;42mA\x1B[0;33;44mB\x1B[1mC\x1B[0;35;46mE\x1B[0mF"},
        Fixture{"bold_once", "\x1B[31m\x1B[1mX"},
        Fixture{"inverse", "\x1B[31;44;7mA\x1B[1mB\x1B[27mC"},
        Fixture{"blink", "\x1B[5;44mA\x1B[0mB"},
        Fixture{"blink_in_iCE_colours", "\x1B[5;44mA\x1B[0mB" + sauceWithWidth(80, 1)},
        Fixture{"PabloDraw_24_bit_on_the_palette", "\x1B[1;255;85;85t\x1B[0;0;0;170tX\x1B[1;170;85;0tY"},
        Fixture{"control_glyphs", std::string("a\x01\x02\x07\x0C\x7F\x00z", 8)},
        Fixture{"private_sequences", "a\x1B[?1049hc\x1B[?7hd"},
        Fixture{"end_of_file_byte", "ab\x1A" "cd"},
        Fixture{"SAUCE_width", std::string(50, 'w') + "\x1B[31mv" + sauceWithWidth(40)}),
    [](const ::testing::TestParamInfo<Fixture>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace quarnel
