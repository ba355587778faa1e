// The whole run on a scripted console in a folder of its own: what it
// writes, what it shows, and where it stops when a step fails.
#include "flow/conversion_run.h"

#include <gtest/gtest.h>

#include <string>

#include "board/board_file.h"
#include "core/call_sites.h"
#include "core/run_error.h"
#include "support/scripted_devices.h"
#include "support/screen_files.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

using testing::ScriptedDisplay;
using testing::ScriptedKeys;
using testing::StringSink;
using testing::TempDir;

// A whole-screen image whose cells come from `cell(index)`.
template <typename CellFn>
std::string screenImageFile(CellFn cell) {
  TextScreen screen;
  for (int i = 0; i < kScreenCells; ++i) {
    auto [glyph, attribute] = cell(i);
    screen.setCell(i, static_cast<std::uint8_t>(glyph), static_cast<std::uint8_t>(attribute));
  }
  return testing::wholeScreenImage(screen);
}

// Every cell differs from the picture's cells, so any part of the intro left on the screen would
// show.
std::string introFile() {
  return screenImageFile([](int) { return std::pair<int, int>{'I', 0x1E}; });
}

// A picture with a smiley, some walls and a text in the unread columns.
std::string pictureFile() {
  return screenImageFile([](int i) {
    const int x = i % kScreenColumns;
    const int y = i / kScreenColumns;
    // This test must come first: 7 * 9 is divisible by 7, so the last line would otherwise put
    // glyph 4 here.
    if (x == 7 && y == 9) return std::pair<int, int>{2, 0x1F};
    if (y == 0 || y == 24 || x == 0 || x == 59) return std::pair<int, int>{219, 0x06};
    if (x >= 60) return std::pair<int, int>{'L', 0x0F};
    return std::pair<int, int>{(x * y) % 7 == 0 ? 4 : 32, 0x07 + (y % 3)};
  });
}

class ConversionRun : public ::testing::Test {
 protected:
  // cwd_ is built from dir_'s path, so dir_ must be declared before it. Members are destroyed in
  // reverse order, so cwd_ also goes first.
  ConversionRun() : cwd_(dir_.path()) {
    dir_.write("INTRO.SCR", introFile());
    dir_.write("cave.bsv", pictureFile());
  }

  // Runs with the given keys; returns the error code raised, 0 when none.
  ErrorCode run(const std::string& tail = "") {
    // The console lasts for one run only, but it works on the fixture's screen, which the tests
    // can still read afterwards.
    Console console(screen_, display_, keys_, sink_);
    try {
      runConversion(console, files_, tail);
    } catch (const RunError& error) {
      site_ = error.site();
      return error.code();
    }
    return 0;
  }

  TempDir dir_;
  testing::ScopedCurrentDir cwd_;
  TextScreen screen_;
  ScriptedDisplay display_;
  ScriptedKeys keys_;
  StringSink* sink_ = nullptr;
  OutputFiles files_;
  CallSite site_{};
};

TEST_F(ConversionRun, WritesTheBoardFileOfThePicture) {
  // The keys answer the three stops in turn: the wait at the intro, the file name and the board
  // name. The upper case name finds cave.bsv, and the board file takes the lower case spelling.
  keys_.type("x").type("CAVE.BSV\r").type("The Cave\r");
  ASSERT_EQ(run(), 0);
  // The expected board comes from the picture file itself, since the screen has been cleared by
  // the time the run ends.
  const TextScreen picture = testing::screenOfImage(pictureFile());
  EXPECT_EQ(TempDir::read(dir_ / "cave.brd"), boardFileImage(picture.bytes(), "The Cave", false));
  // The run ends on a cleared light grey screen with the cursor home.
  EXPECT_EQ(screen_, TextScreen());
  EXPECT_FALSE(files_.anyOpen());
}

TEST_F(ConversionRun, NoCompressionAndALongBoardName) {
  // The file name may be typed without its extension, and of the 40 letters of the board name only
  // the first 33 are kept.
  keys_.type(" ").type("cave\r").type(std::string(40, 'n') + "\r");
  ASSERT_EQ(run("foo -NOCOMPRESS"), 0);
  const std::string board = TempDir::read(dir_ / "cave.brd");
  EXPECT_EQ(board, boardFileImage(testing::screenOfImage(pictureFile()).bytes(), std::string(33, 'n'), true));
  EXPECT_EQ(board.size(), 4708u);
}

TEST_F(ConversionRun, ThePromptBarCoversRowsTwoAndThreeOnlyAfterTheScan) {
  // Stop the run at the board name: the screen then shows the bar over the picture.
  keys_.type("x").type("cave\r").type("Ab");
  // With this off, running out of keys in the middle of the name raises an error that run() can
  // return, and the screen stays as it was at that moment.
  keys_.keyboard = false;
  EXPECT_EQ(run(), err::InputPastEndOfFile);
  EXPECT_EQ(site_, site::ReadBoardName);
  const TextScreen picture = testing::screenOfImage(pictureFile());
  for (int cell = 0; cell < kScreenCells; ++cell) {
    // Cells 80 to 239 are rows 2 and 3. Only their colour is checked here, because their glyphs
    // are now the prompt and the typed name.
    if (cell >= 80 && cell < 240) {
      EXPECT_EQ(screen_.attribute(cell), 0x70) << cell;
    } else {
      EXPECT_EQ(screen_.glyph(cell), picture.glyph(cell)) << cell;
      EXPECT_EQ(screen_.attribute(cell), picture.attribute(cell)) << cell;
    }
  }
  EXPECT_EQ(testing::rowText(screen_, 2, 1, 43), "Enter a name for this board (max 33 chars):");
  EXPECT_EQ(testing::rowText(screen_, 3, 1, 3), "Ab ");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "cave.brd"));
}

TEST_F(ConversionRun, EachFailureStopsAtItsStep) {
  struct Case {
    const char* name;
    const char* keys;
    bool removeIntro;
    ErrorCode code;
    CallSite site;
  };
  // The keys are split at the intro's wait, so the part after "x" is what the line input gets.
  // There the byte 3 breaks the run, though the key wait returns it as a character.
  for (auto c : {Case{"missing intro", "x", true, err::FileNotFound, site::LoadIntro},
                 Case{"missing image", "x" "nothere\r", false, err::FileNotFound, site::LoadImage},
                 Case{"empty base name", "x" ".bsv\r", false, err::BadFileName, site::LoadImage},
                 Case{"device name", "x" "LPT1:\r", false, err::IllegalFunctionCall, site::LoadImage},
                 Case{"break at the file name", "x" "ca\x03", false, err::Break, site::ReadFileName},
                 Case{"break at the board name", "x" "cave\rAb\x03", false, err::Break, site::ReadBoardName}}) {
    SCOPED_TRACE(c.name);
    if (c.removeIntro) std::filesystem::remove(dir_ / "INTRO.SCR");
    // Each case needs a fresh screen, key script and set of output files, so that nothing left by
    // a stopped run reaches the next one.
    screen_ = TextScreen();
    keys_ = ScriptedKeys();
    keys_.type(c.keys);
    OutputFiles files;
    Console console(screen_, display_, keys_, nullptr);
    ErrorCode code = 0;
    try {
      runConversion(console, files, "");
    } catch (const RunError& error) {
      code = error.code();
      site_ = error.site();
    }
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(site_, c.site);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "cave.brd"));
    // The later cases must get past the intro, so the file is put back.
    if (c.removeIntro) dir_.write("INTRO.SCR", introFile());
  }
}

TEST_F(ConversionRun, NoImageInTheFolderFailsAfterTheDirectoryLine) {
  std::filesystem::remove(dir_ / "cave.bsv");
  // One key is enough, because the run stops at the listing, before it asks for a file name.
  keys_.type("x");
  EXPECT_EQ(run(), err::FileNotFound);
  EXPECT_EQ(site_, site::ListImages);
}

TEST_F(ConversionRun, AnExistingBoardFileIsReplaced) {
  dir_.write("cave.brd", "old board");
  // Return alone gives an empty board name, which is accepted. Comparing the whole file shows that
  // nothing of the old text remains.
  keys_.type("x").type("cave\r").type("\r");
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(TempDir::read(dir_ / "cave.brd"), boardFileImage(testing::screenOfImage(pictureFile()).bytes(), "", false));
}

}  // namespace
}  // namespace quarnel
