// --watch as an artist uses it beside an editor: each save of an input, in
// place or by rename, runs the command again and rewrites its output;
// Ctrl-C ends the watch with nothing left behind.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "board/board_file.h"
#include "support/pty_terminal.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

using testing::PtyOptions;
using testing::PtyTerminal;
using testing::TempDir;
namespace fs = std::filesystem;

// A 4,000-byte BIN screen of one glyph.
std::string screenOf(char glyph) {
  // Glyph and attribute alternate, so 80 x 25 = 2000 cells make 4000 bytes.
  std::string cells;
  for (int cell = 0; cell < 2000; ++cell) {
    cells += glyph;
    cells += '\x07';
  }
  return cells;
}

// Builds the expected board with boardFileImage, so the tests compare whole files. The span has a
// fixed extent of 4000, which screenOf must supply, and the name "W" must match the --name given
// to the command.
std::string boardOf(char glyph) {
  const std::string cells = screenOf(glyph);
  return boardFileImage(std::span<const std::uint8_t, 4000>(reinterpret_cast<const std::uint8_t*>(cells.data()), 4000),
                        "W", false);
}

bool fileHolds(const fs::path& file, const std::string& bytes) {
  std::error_code failure;
  // With an error code, exists answers false instead of throwing, and a file not there yet is not
  // read. That matters where this is polled while the command is still working.
  return fs::exists(file, failure) && TempDir::read(file) == bytes;
}

// Starts the command in a pseudo-terminal inside the test's folder, so the bare file names in args
// resolve there. The folder must outlive the terminal returned.
std::unique_ptr<PtyTerminal> watching(const TempDir& dir, const std::vector<std::string>& args) {
  PtyOptions options;
  options.program = QUARNEL_ART_BINARY;
  options.workingDir = dir.path();
  options.args = args;
  options.rows = 40;
  options.columns = 120;
  return std::make_unique<PtyTerminal>(options);
}

TEST(ArtWatch, ASaveInPlaceOrByRenameRewritesTheBoardAndCtrlCEndsCleanly) {
  TempDir dir;
  dir.write("art.bin", screenOf('A'));
  auto terminal = watching(dir, {"board", "art.bin", "--name", "W", "--watch"});
  // The first run has to be over before the next save, or one run could take in both and the run
  // numbers below would not match the saves.
  ASSERT_TRUE(terminal->waitForText("quarnel-art: run 1 at")) << terminal->screenText();
  EXPECT_TRUE(fileHolds(dir / "art.brd", boardOf('A')));

  dir.write("art.bin", screenOf('B'));  // an editor writing the file in place
  // The command runs in another process, so the board is polled until it holds the new bytes
  // rather than looked at once.
  EXPECT_TRUE(terminal->waitUntil([&] { return fileHolds(dir / "art.brd", boardOf('B')); }))
      << terminal->screenText();
  ASSERT_TRUE(terminal->waitForText("quarnel-art: run 2 at")) << terminal->screenText();

  dir.write("art.bin.new", screenOf('C'));  // an editor saving by rename
  // The rename puts a different file under the same name, so a watch that followed the first file
  // instead of the name would miss this save.
  fs::rename(dir / "art.bin.new", dir / "art.bin");
  EXPECT_TRUE(terminal->waitUntil([&] { return fileHolds(dir / "art.brd", boardOf('C')); }))
      << terminal->screenText();
  ASSERT_TRUE(terminal->waitForText("quarnel-art: run 3 at")) << terminal->screenText();

  terminal->signal(SIGINT);
  const auto exit = terminal->waitExit();
  ASSERT_TRUE(exit);
  // The command must catch the signal and exit by itself, not be killed by it. 130 is the shell's
  // convention of 128 plus the signal number, 2 for SIGINT.
  EXPECT_TRUE(exit->exited) << "ended by signal " << exit->signal;
  EXPECT_EQ(exit->code, 130);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir.path())) left.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted before they are compared with
  // the exact list.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"art.bin", "art.brd"}));
  // One line a run, and no more runs than saves.
  EXPECT_EQ(terminal->output().find("run 4"), std::string::npos) << terminal->screenText();
}

TEST(ArtWatch, CheckAndImportRunAgainOnASave) {
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"check", "art.bin", "--watch"}, {"import", "art.bin", "--watch"}}) {
    TempDir dir;
    dir.write("art.bin", screenOf('A'));
    auto terminal = watching(dir, command);
    ASSERT_TRUE(terminal->waitForText("quarnel-art: run 1 at")) << command.front() << terminal->screenText();
    dir.write("art.bin", screenOf('\xE8'));
    // What follows is looked at once, without polling, so the test counts on this line appearing
    // after the run's result is written.
    ASSERT_TRUE(terminal->waitForText("quarnel-art: run 2 at")) << command.front() << terminal->screenText();
    if (command.front() == "check")
      EXPECT_NE(terminal->screenText().find("glyphs that become empty tiles"), std::string::npos)
          << terminal->screenText();
    else
      EXPECT_TRUE(fileHolds(dir / "art.bsv", std::string("\xFD\x00\xB8\x00\x00\xA0\x0F", 7) + screenOf('\xE8')));
    terminal->signal(SIGINT);
    const auto exit = terminal->waitExit();
    ASSERT_TRUE(exit && exit->exited) << command.front();
    EXPECT_EQ(exit->code, 130) << command.front();
  }
}

}  // namespace
}  // namespace quarnel
