// What the readers take when a file leaves a choice open or says something
// impossible: the width of a BIN without SAUCE, judged from real pictures;
// a SAUCE field no picture holds; a file or window that holds no cell.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "art/formats/format_table.h"
#include "art/picture/empty_picture.h"
#include "support/art_bytes.h"
#include "support/art_runs.h"
#include "support/art_samples.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using test::artBytes;
using test::readArtText;
using testing::runArt;
using testing::TempDir;

// A real picture as rows of 80 cells: narrower ones padded with blanks.
std::vector<std::string> rowsOf(const char* sample) {
  const std::vector<std::uint8_t> bytes = testing::readFileBytes(testing::samplesFolder() / sample);
  const ArtFile image = readArt(bytes, detectFormat(bytes, sample), {});
  std::vector<std::string> rows;
  for (int row = 0; row < image.height; ++row) {
    std::string cells;
    for (int column = 0; column < 80; ++column) {
      const ArtCell cell = image.at(row, column);
      cells += static_cast<char>(cell.glyph);
      cells += static_cast<char>(cell.attribute);
    }
    rows.push_back(cells);
  }
  return rows;
}

std::string joined(const std::vector<std::string>& rows, std::size_t first, std::size_t count) {
  std::string bytes;
  for (std::size_t row = first; row < first + count; ++row) bytes += rows.at(row);
  return bytes;
}

class BinWidthOfRealArt : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* sample : {"bs-alove.xb", "UN-ACID.XB", "changelog.ans"})
      if (!fs::exists(testing::samplesFolder() / sample))
        GTEST_SKIP() << "no sample art at " << testing::samplesFolder() << " (set QUARNEL_ART_SAMPLES)";
  }
};

// 8,000 bytes are 80 x 50 or 160 x 25: real 80-column pictures of that size
// are read at 80, real 160-column ones at 160, each saying so. (Plain text
// such as changelog.ans, whose rows are no more alike than rows two apart,
// gives the measure nothing to go on; it is drawn art that it judges.)
TEST_F(BinWidthOfRealArt, EightThousandBytesReadAtTheirOwnWidth) {
  const std::vector<std::string> alove = rowsOf("bs-alove.xb");        // 80 x 59
  const std::vector<std::string> acid = rowsOf("UN-ACID.XB");          // 80 x 15
  const std::vector<std::string> changelog = rowsOf("changelog.ans");  // 44 columns
  ASSERT_GE(changelog.size(), 50u);
  struct Case {
    const char* name;
    std::string file;
    int width;
  };
  std::vector<Case> cases = {
      {"bs-alove rows 0-49", joined(alove, 0, 50), 80},
      {"bs-alove rows 4-53", joined(alove, 4, 50), 80},
      {"bs-alove rows 9-58", joined(alove, 9, 50), 80},
      {"bs-alove above UN-ACID", joined(alove, 20, 39) + joined(acid, 0, 11), 80},
      {"UN-ACID above bs-alove", joined(acid, 0, 15) + joined(alove, 0, 35), 80},
  };
  // 160 columns: two real pictures side by side, row by row.
  std::string sideBySide;
  std::string alovePair;
  for (std::size_t row = 0; row < 25; ++row) {
    sideBySide += changelog[row] + alove[row];
    alovePair += alove[row] + alove[row + 25];
  }
  cases.push_back({"changelog beside bs-alove", sideBySide, 160});
  cases.push_back({"bs-alove's halves side by side", alovePair, 160});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.file.size(), 8000u);
    const ArtFile image = readArtText(c.file, ArtFormat::bin);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, 8000 / 2 / c.width);
    EXPECT_EQ(image.at(1, 0), (ArtCell{static_cast<std::uint8_t>(c.file[2 * c.width]),
                                       static_cast<std::uint8_t>(c.file[2 * c.width + 1])}));
    EXPECT_EQ(image.warnings, (std::vector<std::string>{
                                  "no SAUCE record gives the width: read at " + std::to_string(c.width) +
                                  " columns, under which the rows agree best with their neighbours (--width sets "
                                  "another)"}));
    EXPECT_EQ(readArtText(c.file, ArtFormat::bin, {.width = 240 - c.width}).width, 240 - c.width) << "--width wins";
  }
}

// A SAUCE record filled with blanks where its numbers belong, as real files
// carry it: ANSI data, TInfo1 of 0x2050 = 8,272 columns.
std::string blankFilledSauce() {
  std::string record = "SAUCE00";
  record.append(128 - record.size(), ' ');
  record[94] = 1;       // DataType: character
  record[95] = 1;       // FileType: ANSI
  record[96] = 0x50;    // TInfo1, low byte; the high one a blank
  record[104] = 0;      // no comments
  return "\x1A" + record;
}

TEST(ImpossibleSauce, BlankFilledRecordIsIgnoredAndTheArtReadAt80) {
  const std::string art = std::string(100, 'x') + "y" + blankFilledSauce();
  const ArtFile image = readArtText(art, ArtFormat::ansi);
  ASSERT_TRUE(image.sauce);
  EXPECT_EQ(image.sauce->tInfo[0], 8272);
  EXPECT_EQ(image.width, 80);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.at(1, 20).glyph, 'y');
  EXPECT_EQ(image.warnings,
            (std::vector<std::string>{"the SAUCE record gives a width of 8272 columns, more than any real picture "
                                      "(at most 4096); it is ignored and the art read at 80 columns (--width sets "
                                      "another)"}));
  // The other text formats read the width the same way.
  EXPECT_EQ(readArtText("@X1Fab" + blankFilledSauce(), ArtFormat::pcboard).width, 80);
  EXPECT_EQ(readArtText("ab" + blankFilledSauce(), ArtFormat::ansi, {.width = 50}).width, 50);

  // And as the user meets it: imported, with the warning.
  TempDir dir;
  dir.write("blank.ans", art);
  const auto run = runArt({"import", "blank.ans"}, dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_NE(run.errors.find("blank.ans: warning: the SAUCE record gives a width of 8272"), std::string::npos)
      << run.errors;
  const std::string image80 = TempDir::read(dir / "blank.bsv");
  ASSERT_EQ(image80.size(), 4007u);
  EXPECT_EQ(image80[7 + 2 * (80 + 20)], 'y');
}

TEST(NoPicture, EmptyPicturesAndWindowsAreRefused) {
  ArtImage empty;
  EXPECT_THROW(refuseEmptyPicture(empty), ArtError);
  ArtImage one;
  one.width = 3;
  one.height = 2;
  one.cells.resize(6);
  EXPECT_NO_THROW(refuseEmptyPicture(one));
  EXPECT_NO_THROW(refuseEmptyWindow(one, {1, 2}));
  EXPECT_THROW(refuseEmptyWindow(one, {2, 0}), ArtError);
  EXPECT_THROW(refuseEmptyWindow(one, {0, 3}), ArtError);
}

// Files that hold no cell, or whose window holds none, fail, and the good
// output already there stays.
TEST(NoPicture, IsAnErrorAndWritesNothing) {
  std::string xbinOfHeightZero = "XBIN\x1A";
  xbinOfHeightZero += std::string("\x50\x00\x00\x00\x10\x00", 6);
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> options;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"a.ans", "", {}, "the file holds no picture: not one cell"},
      {"a.pcb", "", {}, "the file holds no picture: not one cell"},
      {"a.bin", "", {}, "the file holds no picture: not one cell"},
      {"a.xb", xbinOfHeightZero, {}, "the file holds no picture: not one cell"},
      {"b.ans", "\x1B[0m\r\n", {}, "the file holds no picture: not one cell"},
      {"c.ans", "one row", {"--row", "2"},
       "the window holds no cell of the art: it starts at row 2, and the art's rows are 1-1"},
      {"d.ans", "one row", {"--col", "81"},
       "the window holds no cell of the art: it starts at column 81, and the art's columns are 1-80"},
      {"README.md", "# quarnel\n", {},
       "neither the file's signature nor its extension .md is an art format's (--format names the format to read "
       "it as)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write(c.name, c.file);
    const std::string stem = fs::path(c.name).stem().string();
    dir.write(stem + ".bsv", "a good image");
    for (const char* subcommand : {"import", "render", "info"}) {
      std::vector<std::string> arguments = {subcommand, c.name, "-o", stem + ".bsv"};
      if (std::string(subcommand) == "info") arguments.resize(2);
      arguments.insert(arguments.end(), c.options.begin(), c.options.end());
      const auto run = runArt(arguments, dir.path());
      EXPECT_EQ(run.exitStatus, 1) << subcommand;
      EXPECT_EQ(run.errors, "quarnel-art: " + std::string(c.name) + ": " + c.reason + "\n") << subcommand;
      EXPECT_EQ(TempDir::read(dir / (stem + ".bsv")), "a good image") << subcommand;
    }
  }
  // --format reads such a file anyway.
  TempDir dir;
  dir.write("README.md", "# quarnel\n");
  const auto run = runArt({"import", "README.md", "--format", "ans"}, dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_TRUE(fs::exists(dir / "README.bsv"));
}

}  // namespace
}  // namespace quarnel
