// export takes every format the readers take: the whole art at its own
// size goes to ANSI, BIN or XBin, imports as the source imports, and reads
// back as the source's cells. Checked on a small file of each format and on
// the real files in the samples folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "art/formats/write_bsv.h"
#include "art/formats/write_xbin.h"
#include "support/art_bytes.h"
#include "support/art_runs.h"
#include "support/art_samples.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

using test::artBytes;
using test::readArtText;
using testing::runArt;
using testing::variedPicture;
using testing::TempDir;
namespace fs = std::filesystem;

std::string word(int value) { return {char(value & 0xFF), char(value >> 8)}; }

struct Fixture {
  std::string name;
  std::string bytes;
};

// One small file of each readable format, each of its own size.
std::vector<Fixture> fixtures() {
  std::string bin;
  for (const ArtCell& cell : variedPicture(6, 3, false).cells) bin += {char(cell.glyph), char(cell.attribute)};
  std::string ansiWide = "\x1B[1;33;44mWide";
  ansiWide += std::string(96, '=');
  ansiWide += "\x1B[0mnext row";
  std::string adf = "\x01" + std::string(192, '\0') + std::string(4096, '\x33');
  for (int i = 0; i < 81; ++i) adf += std::string{char('A' + i % 26), char(0x10 | (i % 8))};
  const std::string idf = std::string("\x04" "1.4", 4) + word(0) + word(0) + word(2) + word(0) + "a\x1F" +
                          std::string("\x01\x00", 2) + word(4) + "b\x2E" + std::string(4096, '\x11') +
                          test::standardSixBitPalette();
  const std::string tundra = std::string("\x18TUNDRA24", 9) + "\x06" "T" + std::string("\x00\xFF\xFF\x55", 4) +
                             std::string("\x00\x00\x00\xAA", 4) + "nd";
  return {
      {"plain.ans", "\x1B[31mred\r\n\x1B[1;42mbright on green\x1B[0m plain"},
      {"wide.ans", ansiWide + test::sauceFor(kSauceCharacterData, 1, 100)},
      {"small.bin", bin + test::sauceFor(kSauceBinaryText, 3, 0)},
      {"ice.xb", xbinFile(variedPicture(30, 4, true), true)},
      {"screen.bsv", bsvFile(testing::randomCells(4, true))},
      {"artworx.adf", adf},
      {"icedraw.idf", idf},
      {"board.pcb", "@X1FHello@X07 world\r\n@X4Esecond row"},
      {"tundra.tnd", tundra},
  };
}

// The source and the exported file read as the same picture, the same size,
// the same iCE colours; an odd width exported to BIN has a blank column more.
void expectSamePicture(const ArtFile& source, const ArtFile& exported, ArtFormat to, const std::string& where) {
  const bool padded = to == ArtFormat::bin && source.width % 2 != 0;
  EXPECT_EQ(exported.width, source.width + (padded ? 1 : 0)) << where;
  EXPECT_EQ(exported.height, source.height) << where;
  if (to != ArtFormat::bin) {
    EXPECT_EQ(exported.iceColours, source.iceColours) << where;
  }
  int differing = 0;
  for (int row = 0; row < source.height; ++row) {
    for (int column = 0; column < source.width; ++column) {
      ArtCell expected = source.at(row, column);
      if (to == ArtFormat::ansi) expected.glyph = ansiStandIn(expected.glyph).value_or(expected.glyph);
      if (exported.at(row, column) != expected && ++differing == 1)
        ADD_FAILURE() << where << ": row " << row + 1 << " column " << column + 1 << " differs";
    }
  }
  EXPECT_EQ(differing, 0) << where;
}

// Exports `name` in `dir` to each format and checks the result against the source.
void checkExports(const TempDir& dir, const std::string& name) {
  const std::string source = TempDir::read(dir / name);
  const ArtFile original = readArt(artBytes(source), detectFormat(artBytes(source), name), {});
  ASSERT_EQ(runArt({"import", name, "-o", "source.bsv"}, dir.path()).exitStatus, 0) << name;
  for (const char* to : {"ans", "bin", "xb"}) {
    const std::string where = name + " to " + to;
    const std::string output = std::string("exported.") + to;
    const auto exported = runArt({"export", name, "--to", to, "-o", output}, dir.path());
    ASSERT_EQ(exported.exitStatus, 0) << where << ": " << exported.errors;
    const ArtFormat format = *formatByName(to);
    expectSamePicture(original, readArtText(TempDir::read(dir / output), format), format, where);
    // Where a stand-in changed a glyph, the imports differ by it alone, which the check above shows.
    if (format == ArtFormat::ansi && exported.errors.find("cannot be carried by ANSI") != std::string::npos) continue;
    const auto imported = runArt({"import", output, "-o", "exported.bsv"}, dir.path());
    ASSERT_EQ(imported.exitStatus, 0) << where << ": " << imported.errors;
    EXPECT_EQ(TempDir::read(dir / "exported.bsv"), TempDir::read(dir / "source.bsv")) << where;
  }
}

TEST(ArtExport, EveryReadableFormatExportsWholeAndImportsAsItsSource) {
  for (const Fixture& fixture : fixtures()) {
    TempDir dir;
    dir.write(fixture.name, fixture.bytes);
    checkExports(dir, fixture.name);
  }
}

TEST(ArtExport, ABoardExportsAsThePictureItReadsBackAs) {
  TempDir dir;
  dir.write("img.bsv", bsvFile(testing::randomCells(9, true)));
  ASSERT_EQ(runArt({"board", "img.bsv", "--name", "B", "-o", "img.brd"}, dir.path()).exitStatus, 0);
  checkExports(dir, "img.brd");
}

// The way an artist edits a board: out to an editor's format, edited, and
// back with no name given. The name travels as the SAUCE title, so the
// board made again is the board it came from, byte for byte.
TEST(ArtExport, ABoardEditedInAnEditorComesBackTheSameFile) {
  TempDir dir;
  dir.write("img.bsv", bsvFile(testing::randomCells(9, true)));
  ASSERT_EQ(runArt({"board", "img.bsv", "--name", "The Caves", "-o", "img.brd"}, dir.path()).exitStatus, 0);
  for (const char* to : {"ans", "bin", "xb"}) {
    SCOPED_TRACE(to);
    const std::string edited = std::string("edited.") + to;
    ASSERT_EQ(runArt({"export", "img.brd", "--to", to, "-o", edited}, dir.path()).exitStatus, 0);
    const auto back = runArt({"board", edited, "-o", "back.brd"}, dir.path());
    ASSERT_EQ(back.exitStatus, 0) << back.errors;
    EXPECT_EQ(TempDir::read(dir / "back.brd"), TempDir::read(dir / "img.brd"));
  }
}

TEST(ArtExport, RealFilesExportWholeAndImportAsTheirSources) {
  const fs::path samples = testing::samplesFolder();
  if (!fs::is_directory(samples)) GTEST_SKIP() << "no samples in " << samples;
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(samples)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("LICENSE", 0) == 0) continue;
    TempDir dir;
    dir.write(name, TempDir::read(entry.path()));
    checkExports(dir, name);
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

TEST(ArtExport, ReadingOptionsApplyAndWindowOptionsAreRefused) {
  TempDir dir;
  std::string bin;
  for (const ArtCell& cell : variedPicture(40, 4, false).cells) bin += {char(cell.glyph), char(cell.attribute)};
  dir.write("narrow.bin", bin);
  const auto exported = runArt({"export", "narrow.bin", "--width", "40", "--to", "xb"}, dir.path());
  ASSERT_EQ(exported.exitStatus, 0) << exported.errors;
  const ArtFile back = readArtText(TempDir::read(dir / "narrow.xb"), ArtFormat::xbin);
  EXPECT_EQ(back.width, 40);
  EXPECT_EQ(back.height, 4);
  dir.write("text.dat", "\x1B[32mgreen");
  EXPECT_EQ(runArt({"export", "text.dat", "--format", "ans", "--to", "bin"}, dir.path()).exitStatus, 0);
  EXPECT_EQ(readArtText(TempDir::read(dir / "text.bin"), ArtFormat::bin).at(0, 0), (ArtCell{'g', 0x02}));
  // The whole art is exported: the window's options have no place here.
  for (const char* option : {"--row", "--col"}) {
    const auto refused = runArt({"export", "narrow.bin", "--to", "ans", option, "2"}, dir.path());
    EXPECT_EQ(refused.exitStatus, 2) << option;
  }
}

TEST(ArtExport, ArtInIceColoursStaysSoAndBlinkIsWarnedOnlyWithout) {
  TempDir dir;
  dir.write("ice.xb", xbinFile(variedPicture(8, 2, true), true));
  dir.write("blink.xb", xbinFile(variedPicture(8, 2, true), false));
  const auto ice = runArt({"export", "ice.xb", "--to", "ans"}, dir.path());
  EXPECT_EQ(ice.errors, "");
  EXPECT_TRUE(readArtText(TempDir::read(dir / "ice.ans"), ArtFormat::ansi).iceColours);
  const auto blink = runArt({"export", "blink.xb", "--to", "ans"}, dir.path());
  const ArtImage picture = variedPicture(8, 2, true);
  ASSERT_EQ(std::count_if(picture.cells.begin(), picture.cells.end(), [](ArtCell cell) { return cell.attribute >= 0x80; }),
            6);
  EXPECT_EQ(blink.errors, "quarnel-art: blink.xb: warning: 6 cells have bit 7 set, written as blinking (--ice writes "
                          "bright backgrounds instead)\n");
  EXPECT_EQ(runArt({"export", "blink.xb", "--to", "ans", "--ice", "-o", "now-ice.ans"}, dir.path()).errors, "");
}

}  // namespace
}  // namespace quarnel
