// Round trips through the built programs, for random pictures: exported
// files imported back, board files against quarnel's own, and pictures
// against the ansilove command's picture of the same cells.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "art/formats/write_bsv.h"
#include "art/picture/window.h"
#include "art/formats/sauce.h"
#include "support/art_runs.h"
#include "support/png_pixels.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

using testing::cellBytes;
using testing::decodePng;
using testing::firstDifference;
using testing::randomCells;
using testing::runArt;
using testing::runProcess;
using testing::TempDir;
namespace fs = std::filesystem;

constexpr unsigned kPictures = 6;

TEST(ArtRoundTrip, ExportThenImportGivesBackTheSameImage) {
  for (const char* format : {"bin", "ans", "xb"}) {
    for (unsigned seed = 1; seed <= kPictures; ++seed) {
      TempDir dir;
      // ANSI cannot carry four glyphs; they are left out of its pictures.
      const WindowCells cells = randomCells(seed, std::string(format) == "ans");
      dir.write("pic.bsv", bsvFile(cells));
      const auto exported = runArt({"export", "pic.bsv", "--to", format, "-o", std::string("pic.") + format,
                                    "--title", "Round trip"},
                                   dir.path());
      ASSERT_EQ(exported.exitStatus, 0) << format << ": " << exported.errors;
      int blinking = 0;
      for (std::size_t at = 1; at < cells.size(); at += 2) blinking += cells[at] >> 7;
      EXPECT_EQ(exported.errors, "quarnel-art: pic.bsv: warning: " + std::to_string(blinking) +
                                     " cells have bit 7 set, written as blinking (--ice writes bright backgrounds "
                                     "instead)\n")
          << format;
      const auto imported = runArt({"import", std::string("pic.") + format, "-o", "back.bsv"}, dir.path());
      ASSERT_EQ(imported.exitStatus, 0) << format << ": " << imported.errors;
      EXPECT_EQ(TempDir::read(dir / "back.bsv"), bsvFile(cells)) << format << ", seed " << seed;
    }
  }
}

TEST(ArtRoundTrip, BoardFileEqualsQuarnelsForTheSamePictureAndName) {
  const std::vector<std::string> names = {"The Cave", "x", "A name of exactly thirty-three b", "Level 12: the long way round and back"};
  for (unsigned seed = 1; seed <= kPictures; ++seed) {
    for (const bool noCompression : {false, true}) {
      TempDir dir;
      fs::copy_file(fs::path(QUARNEL_SOURCE_DIR) / "examples/INTRO.SCR", dir / "INTRO.SCR");
      dir.write("img.bsv", bsvFile(randomCells(seed)));
      const std::string& name = names[seed % names.size()];
      const auto quarnel = runProcess(QUARNEL_BINARY, noCompression ? std::vector<std::string>{"-nocompress"}
                                                                    : std::vector<std::string>{},
                                      "ximg\n" + name + "\n", dir.path());
      ASSERT_EQ(quarnel.exitStatus, 0) << quarnel.output;
      std::vector<std::string> arguments = {"board", "img.bsv", "--name", name, "-o", "art.brd"};
      if (noCompression) arguments.emplace_back("--no-compress");
      const auto art = runArt(arguments, dir.path());
      ASSERT_EQ(art.exitStatus, 0) << art.errors;
      EXPECT_EQ(TempDir::read(dir / "art.brd"), TempDir::read(dir / "img.brd"))
          << "seed " << seed << (noCompression ? ", no compression" : "");
    }
  }
}

// The picture ansilove draws of these cells, given as a raw 80-column file.
std::string ansilovePicture(const TempDir& dir, const WindowCells& cells, bool nine, bool ice) {
  dir.write("reference.bin", cellBytes(cells));
  std::vector<std::string> arguments = {"-q", "-c", "80", "-o", "reference.png"};
  if (nine) arguments.insert(arguments.end(), {"-b", "9"});
  if (ice) arguments.emplace_back("-i");
  arguments.emplace_back("reference.bin");
  const auto result = runProcess(QUARNEL_ANSILOVE, arguments, "", dir.path());
  if (result.exitStatus != 0) return "";
  return TempDir::read(dir / "reference.png");
}

TEST(ArtRoundTrip, RenderEqualsAnsilovesPictureOfTheSameCells) {
  if (std::string(QUARNEL_ANSILOVE).empty()) GTEST_SKIP() << "the ansilove command is not installed";
  for (unsigned seed = 1; seed <= 4; ++seed) {
    for (const bool nine : {false, true}) {
      for (const bool ice : {false, true}) {
        TempDir dir;
        const WindowCells cells = randomCells(seed);
        // A BIN whose SAUCE record says iCE colours, or a screen image, where bit 7 blinks.
        std::vector<std::string> arguments = {"render", ice ? "pic.bin" : "pic.bsv", "-o", "ours.png"};
        if (ice) {
          Sauce sauce;
          sauce.dataType = 5;
          sauce.fileType = 40;
          sauce.flags = 0x01;
          dir.write("pic.bin", cellBytes(cells) + sauceTrailer(sauce));
        } else {
          dir.write("pic.bsv", bsvFile(cells));
        }
        if (nine) arguments.emplace_back("--nine");
        const auto ours = runArt(arguments, dir.path());
        ASSERT_EQ(ours.exitStatus, 0) << ours.errors;

        // A still picture draws a blinking cell on its plain background.
        WindowCells still = cells;
        if (!ice)
          for (std::size_t at = 1; at < still.size(); at += 2) still[at] &= 0x7F;
        const auto reference = decodePng(ansilovePicture(dir, still, nine, ice));
        const auto picture = decodePng(TempDir::read(dir / "ours.png"));
        ASSERT_TRUE(reference && picture);
        EXPECT_EQ(picture->width, nine ? 720 : 640);
        EXPECT_EQ(picture->height, 400);
        EXPECT_EQ(firstDifference(*picture, *reference), "")
            << "seed " << seed << (nine ? ", 9-pixel cells" : "") << (ice ? ", iCE colours" : "");
      }
    }
  }
}

// The field's renderer reads the exported ANSI as the cells it came from:
// an independent check of the colour codes, bold and blink. TAB is left out
// of the pictures: the renderer takes it for a move to the next tab stop,
// where the editors and our reader take it for a glyph.
TEST(ArtRoundTrip, AnsiloveDrawsExportedAnsiAsTheSameCells) {
  if (std::string(QUARNEL_ANSILOVE).empty()) GTEST_SKIP() << "the ansilove command is not installed";
  for (unsigned seed = 1; seed <= 4; ++seed) {
    for (const bool ice : {false, true}) {
      TempDir dir;
      WindowCells cells = randomCells(seed, true);
      for (std::size_t at = 0; at < cells.size(); at += 2) {
        if (cells[at] == '\t') cells[at] = ' ';
        // Without iCE colours the renderer draws neither blink nor, for the
        // raw cells, the plain background under it.
        if (!ice) cells[at + 1] &= 0x7F;
      }
      dir.write("pic.bsv", bsvFile(cells));
      std::vector<std::string> exportArguments = {"export", "pic.bsv", "--to", "ans", "-o", "pic.ans"};
      if (ice) exportArguments.emplace_back("--ice");
      ASSERT_EQ(runArt(exportArguments, dir.path()).exitStatus, 0);
      std::vector<std::string> arguments = {"-q", "-c", "80", "-o", "exported.png"};
      if (ice) arguments.emplace_back("-i");
      arguments.emplace_back("pic.ans");
      ASSERT_EQ(runProcess(QUARNEL_ANSILOVE, arguments, "", dir.path()).exitStatus, 0);
      const auto exported = decodePng(TempDir::read(dir / "exported.png"));
      const auto reference = decodePng(ansilovePicture(dir, cells, false, ice));
      ASSERT_TRUE(exported && reference);
      EXPECT_EQ(firstDifference(*exported, *reference), "") << "seed " << seed << (ice ? ", iCE colours" : "");
    }
  }
}

}  // namespace
}  // namespace quarnel
