// The real program at a terminal, as a person sees it: driven through a
// pseudo-terminal and read back from a terminal emulator's cells.
#include <gtest/gtest.h>

#include <termios.h>

#include <csignal>
#include <cstdlib>

#include <filesystem>
#include <string>

#include "board/board_file.h"
#include "screen/cp437.h"
#include "screen/text_screen.h"
#include "support/program_copy.h"
#include "support/pty_terminal.h"
#include "support/screen_files.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

using testing::PtyOptions;
using testing::PtyTerminal;
using testing::TempDir;

std::string examplePath(const char* name) { return std::string(QUARNEL_SOURCE_DIR) + "/examples/" + name; }

// Which cells of the emulator differ from the screen's glyphs, rows first-last (0-based).
std::string glyphMismatches(const PtyTerminal& term, const TextScreen& screen, int first, int last) {
  std::string report;
  for (int y = first; y <= last; ++y)
    for (int x = 0; x < kScreenColumns; ++x) {
      const char32_t want = cp437::toUnicode(screen.glyph(TextScreen::cellAt(x, y)));
      const char32_t got = term.cell(y, x).ch;
      if (want != got && !(want == U' ' && got == 0))
        report += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
    }
  return report;
}

class TerminalProgram : public ::testing::Test {
 protected:
  TerminalProgram() {
    std::filesystem::copy_file(examplePath("INTRO.SCR"), dir_ / "INTRO.SCR");
    std::filesystem::copy_file(examplePath("cave.bsv"), dir_ / "cave.bsv");
  }
  std::unique_ptr<PtyTerminal> start(std::vector<std::string> args = {}) {
    PtyOptions options;
    options.program = QUARNEL_BINARY;
    options.args = std::move(args);
    options.workingDir = dir_.path();
    options.env = {{"COLORTERM", "truecolor"}};
    return std::make_unique<PtyTerminal>(options);
  }
  // Answers the return prompt. Keys typed during its short pause are
  // dropped, as they are meant to be, so the key is typed until it counts.
  static std::optional<testing::PtyExit> answerReturnPrompt(PtyTerminal& term) {
    for (int attempt = 0; attempt < 50; ++attempt) {
      term.send(" ");
      if (auto exit = term.waitExit(std::chrono::milliseconds(200))) return exit;
    }
    return std::nullopt;
  }
  // Gets a started program to the file name prompt.
  void toFileNamePrompt(PtyTerminal& term) {
    ASSERT_TRUE(term.waitForText("Q U A R N E L")) << term.screenText();
    term.send("q");
    ASSERT_TRUE(term.waitForText("Enter file name:")) << term.screenText();
  }

  TempDir dir_;
};

TEST_F(TerminalProgram, AConversionAsThePersonSeesIt) {
  auto term = start();
  ASSERT_TRUE(term->waitForText("Q U A R N E L", 4)) << term->screenText();
  // The intro screen shows glyph for glyph, in its own colours.
  term->settle();
  EXPECT_EQ(glyphMismatches(*term, testing::screenOfImageFile(dir_ / "INTRO.SCR"), 0, 24), "");
  EXPECT_EQ(term->cell(4, 33).fg, (testing::Rgb{0xFF, 0xFF, 0xFF})) << testing::describeCell(term->cell(4, 33));
  EXPECT_EQ(term->cell(4, 33).bg, (testing::Rgb{0x00, 0x00, 0xAA})) << testing::describeCell(term->cell(4, 33));
  EXPECT_FALSE(term->cursor().visible);

  term->send("q");
  ASSERT_TRUE(term->waitForText("Enter file name:", 3)) << term->screenText();
  term->settle();
  EXPECT_EQ(term->rowText(0), std::filesystem::canonical(dir_.path()).string());
  EXPECT_EQ(term->rowText(1), "cave    .bsv");
  EXPECT_NE(term->rowText(2).find("Bytes free"), std::string::npos);
  EXPECT_TRUE(term->cursor().visible);
  EXPECT_EQ(term->cursor().row, 3);
  EXPECT_EQ(term->cursor().column, 16);

  // Typed with editing keys: "cxave", Home, Right, Del gives "cave".
  term->send("cxave\x1b[H\x1b[C\x1b[3~");
  ASSERT_TRUE(term->waitForText("Enter file name:cave", 3)) << term->screenText();
  term->send("\r");
  ASSERT_TRUE(term->waitForText("Enter a name for this board (max 33 chars):", 1)) << term->screenText();
  term->settle();
  // The picture, but for the grey bar over its second and third rows.
  const TextScreen picture = testing::screenOfImageFile(dir_ / "cave.bsv");
  EXPECT_EQ(glyphMismatches(*term, picture, 3, 24), "") << term->screenText();
  EXPECT_EQ(glyphMismatches(*term, picture, 0, 0), "") << term->screenText();
  EXPECT_EQ(term->cell(2, 79).bg, (testing::Rgb{0xAA, 0xAA, 0xAA}));
  EXPECT_EQ(term->cell(1, 0).fg, (testing::Rgb{0x00, 0x00, 0x00}));
  EXPECT_EQ(term->cursor().row, 2);
  EXPECT_EQ(term->cursor().column, 0);
  EXPECT_EQ(term->cursor().shape, testing::PtyCursorShape::Underline);

  term->send("The Cave\r");
  const auto exit = term->waitExit();
  ASSERT_TRUE(exit.has_value()) << term->screenText();
  EXPECT_TRUE(exit->exited);
  EXPECT_EQ(exit->code, 0);
  // A cleared screen, the cursor home and shown again, the terminal cooked again.
  for (int row = 0; row < 25; ++row) EXPECT_EQ(term->rowText(row), "") << row;
  EXPECT_EQ(term->cursor().row, 0);
  EXPECT_EQ(term->cursor().column, 0);
  EXPECT_TRUE(term->cursor().visible);
  const termios modes = term->modes();
  EXPECT_TRUE(modes.c_lflag & ICANON);
  EXPECT_TRUE(modes.c_lflag & ECHO);
  EXPECT_TRUE(modes.c_lflag & ISIG);
  EXPECT_EQ(TempDir::read(dir_ / "cave.brd"), boardFileImage(picture.bytes(), "The Cave", false));
}

TEST_F(TerminalProgram, AMissingImageIsReportedBelowTheTypedName) {
  auto term = start();
  toFileNamePrompt(*term);
  term->send("nothere\r");
  // The report below the typed name, after the empty line the ended line leaves.
  ASSERT_TRUE(term->waitForText("Hit any key to return to system", 7)) << term->screenText();
  EXPECT_EQ(term->rowText(3), "Enter file name:nothere");
  EXPECT_EQ(term->rowText(4), "");
  EXPECT_EQ(term->rowText(5), "File not found in module QUARNEL  at address 0000:010A");
  EXPECT_EQ(term->rowText(6), "");
  const auto exit = answerReturnPrompt(*term);
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->code, 1);
  EXPECT_EQ(term->cursor().row, 8);
  EXPECT_EQ(term->cursor().column, 0);
  EXPECT_TRUE(term->cursor().visible);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "nothere.brd"));
}

// Started the way a shell starts it, after the shell has written a line.
std::unique_ptr<PtyTerminal> startAfterShellText(const TempDir& dir, int rows = 25, int columns = 80,
                                                 const std::string& program = QUARNEL_BINARY) {
  PtyOptions options;
  options.program = "/bin/sh";
  options.args = {"-c", "printf 'shell text before the run\\r\\n'; exec \"$0\"", program};
  options.workingDir = dir.path();
  options.env = {{"COLORTERM", "truecolor"}};
  options.rows = rows;
  options.columns = columns;
  return std::make_unique<PtyTerminal>(options);
}

constexpr testing::Rgb kLightGrey{0xAA, 0xAA, 0xAA};
constexpr testing::Rgb kBlack{0x00, 0x00, 0x00};

TEST_F(TerminalProgram, TheShellsScreenComesBackAsItWasAfterANormalEnd) {
  auto term = startAfterShellText(dir_);
  ASSERT_TRUE(term->waitForText("Q U A R N E L")) << term->screenText();
  EXPECT_TRUE(term->onAlternateScreen());
  EXPECT_EQ(term->screenText().find("shell text"), std::string::npos) << "the run has a screen of its own";
  term->send("q");
  ASSERT_TRUE(term->waitForText("Enter file name:")) << term->screenText();
  term->send("cave\r");
  ASSERT_TRUE(term->waitForText("Enter a name for this board", 1)) << term->screenText();
  term->send("Back\r");
  const auto exit = term->waitExit();
  ASSERT_TRUE(exit.has_value()) << term->screenText();
  EXPECT_EQ(exit->code, 0);
  EXPECT_FALSE(term->onAlternateScreen());
  // The shell's line and nothing else: no block of black cells, nothing printed.
  EXPECT_EQ(term->rowText(0), "shell text before the run");
  for (int row = 1; row < 25; ++row) EXPECT_EQ(term->rowText(row), "") << row;
  for (int row = 0; row < 25; row += 6) EXPECT_TRUE(term->cell(row, 70).bgDefault) << row;
  EXPECT_EQ(term->cursor().row, 1);
  EXPECT_EQ(term->cursor().column, 0);
  EXPECT_TRUE(term->cursor().visible);
}

TEST_F(TerminalProgram, AReportStaysOnTheShellsScreenAfterTheEnd) {
  auto term = startAfterShellText(dir_);
  ASSERT_TRUE(term->waitForText("Q U A R N E L")) << term->screenText();
  term->send("q");
  ASSERT_TRUE(term->waitForText("Enter file name:")) << term->screenText();
  term->send("nothere\r");
  ASSERT_TRUE(term->waitForText("Hit any key to return to system")) << term->screenText();
  const auto exit = answerReturnPrompt(*term);
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->code, 1);
  EXPECT_FALSE(term->onAlternateScreen());
  // Below the shell's line, the final screen: its rows up to the last one
  // that is not blank, the report among them in the colours of its cells.
  const std::string report = "File not found in module QUARNEL  at address 0000:010A";
  EXPECT_EQ(term->rowText(0), "shell text before the run");
  EXPECT_EQ(term->rowText(1), std::filesystem::canonical(dir_.path()).string());
  EXPECT_EQ(term->rowText(4), "Enter file name:nothere");
  EXPECT_EQ(term->rowText(6), report) << term->screenText();
  EXPECT_EQ(term->rowText(8), "Hit any key to return to system");
  for (int column = 0; column < static_cast<int>(report.size()); column += 9) {
    EXPECT_EQ(term->cell(6, column).fg, kLightGrey) << testing::describeCell(term->cell(6, column));
    EXPECT_EQ(term->cell(6, column).bg, kBlack) << testing::describeCell(term->cell(6, column));
    EXPECT_FALSE(term->cell(6, column).bgDefault);
  }
  // What follows the last printed row is the terminal's own again.
  EXPECT_TRUE(term->cell(9, 0).bgDefault);
  EXPECT_EQ(term->cursor().row, 9);
  EXPECT_EQ(term->cursor().column, 0);
}

TEST_F(TerminalProgram, ATooSmallTerminalDropsKeysUntilItGrows) {
  auto term = startAfterShellText(dir_, 24, 79);
  ASSERT_TRUE(term->waitForText("at least 80 x 25")) << term->screenText();
  const std::size_t before = term->bytesReceived();
  term->send("q");
  term->settle(std::chrono::milliseconds(300));
  // Refused with a beep; the intro was not passed unseen.
  EXPECT_NE(term->output().find('\a', before), std::string::npos);
  EXPECT_NE(term->screenText().find("at least 80 x 25"), std::string::npos) << term->screenText();
  term->resize(25, 80);
  ASSERT_TRUE(term->waitForText("Q U A R N E L")) << term->screenText();
  term->settle();
  EXPECT_EQ(term->screenText().find("Enter file name:"), std::string::npos);
  term->send("q");
  ASSERT_TRUE(term->waitForText("Enter file name:")) << term->screenText();
}

TEST_F(TerminalProgram, CtrlCOnATooSmallTerminalEndsAsAnInterrupt) {
  auto term = startAfterShellText(dir_, 24, 79);
  ASSERT_TRUE(term->waitForText("at least 80 x 25")) << term->screenText();
  term->send("\x03");
  const auto exit = term->waitExit();
  ASSERT_TRUE(exit.has_value()) << term->screenText();
  EXPECT_TRUE(exit->signalled);
  EXPECT_EQ(exit->signal, SIGINT);
  EXPECT_TRUE(testing::sameModes(term->modes(), term->initialModes()));
  EXPECT_FALSE(term->onAlternateScreen());
  EXPECT_TRUE(term->cursor().visible);
  // No report was made, so nothing but the shell's line is on its screen.
  EXPECT_EQ(term->rowText(0), "shell text before the run");
  EXPECT_EQ(term->rowText(1), "");
}

TEST_F(TerminalProgram, AReportMadeWhileTheTerminalIsSmallIsSeenAfterTheEnd) {
  // A program with no intro of its own to fall back on: not installed, not
  // in its build folder.
  std::filesystem::remove(dir_ / "INTRO.SCR");
  auto term = startAfterShellText(dir_, 24, 80, testing::copyOutsideBuild(QUARNEL_BINARY));
  ASSERT_TRUE(term->waitForText("at least 80 x 25")) << term->screenText();
  // The return prompt cannot be seen, so only Ctrl-C ends it; one typed
  // during the prompt's short pause is dropped, so it is typed until it counts.
  std::optional<testing::PtyExit> exit;
  for (int attempt = 0; attempt < 50 && !exit; ++attempt) {
    term->send("\x03");
    exit = term->waitExit(std::chrono::milliseconds(200));
  }
  ASSERT_TRUE(exit.has_value()) << term->screenText();
  EXPECT_TRUE(exit->signalled);
  EXPECT_EQ(exit->signal, SIGINT);
  EXPECT_NE(term->screenText().find("File not found in module QUARNEL  at address 0000:0103"), std::string::npos)
      << term->screenText();
}

TEST_F(TerminalProgram, AKeyPressedAsSoonAsTheReturnPromptShowsEndsTheRun) {
  auto term = start();
  toFileNamePrompt(*term);
  term->send("nothere\r");
  ASSERT_TRUE(term->waitForText("Hit any key to return to system")) << term->screenText();
  term->send(" ");  // once, with no second try
  const auto exit = term->waitExit();
  ASSERT_TRUE(exit.has_value()) << term->screenText();
  EXPECT_EQ(exit->code, 1);
}

TEST_F(TerminalProgram, CtrlCAtTheBoardNameBreaksWithoutWritingAFile) {
  auto term = start();
  toFileNamePrompt(*term);
  term->send("cave\r");
  ASSERT_TRUE(term->waitForText("Enter a name for this board", 1)) << term->screenText();
  term->send("Half");
  ASSERT_TRUE(term->waitForText("Half", 2));
  term->send("\x03");
  ASSERT_TRUE(term->waitForText("Hit any key to return to system", 3)) << term->screenText();
  EXPECT_EQ(term->rowText(2).substr(0, 11), "Half*Break*");
  const auto exit = answerReturnPrompt(*term);
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->code, 130);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "cave.brd"));
}

TEST_F(TerminalProgram, WithOutputRedirectedTheScreenStillShowsOnTheTerminal) {
  PtyOptions options;
  options.program = "/bin/sh";
  options.args = {"-c", std::string("exec '") + QUARNEL_BINARY + "' > out.txt"};
  options.workingDir = dir_.path();
  PtyTerminal term(options);
  ASSERT_TRUE(term.waitForText("Q U A R N E L")) << term.screenText();
  term.send("q");
  // The listing and the prompt go to the file; the typed line shows on the screen.
  term.send("cave");
  ASSERT_TRUE(term.waitForText("cave", 0)) << term.screenText();
  term.send("\r");
  ASSERT_TRUE(term.waitForText("THE CAVE")) << term.screenText();
  term.send("Piped\r");
  const auto exit = term.waitExit();
  ASSERT_TRUE(exit.has_value()) << term.screenText();
  EXPECT_EQ(exit->code, 0);
  const std::string out = TempDir::read(dir_ / "out.txt");
  EXPECT_NE(out.find("Enter file name:cave\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Piped\r\n"), std::string::npos) << out;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "cave.brd"));
}

// Every error a user can cause at the terminal: the report on a line of its
// own, an empty line, the return prompt, and a key ends the run with status 1.
TEST_F(TerminalProgram, EachErrorAUserCanCause) {
  struct Case {
    const char* name;
    const char* fileName;   // typed at "Enter file name:", or nullptr when the run fails before
    const char* boardName;  // typed at the board name prompt, or nullptr
    const char* report;
  };
  const Case cases[] = {
      {"missing intro", nullptr, nullptr, "File not found in module QUARNEL  at address 0000:0103"},
      {"no image in the folder", nullptr, nullptr, "File not found in module QUARNEL  at address 0000:0106"},
      {"missing image", "nothere", nullptr, "File not found in module QUARNEL  at address 0000:010A"},
      {"short image", "short", nullptr, "Bad file mode in module QUARNEL  at address 0000:010A"},
      {"empty name", "", nullptr, "Bad file name in module QUARNEL  at address 0000:010A"},
      {"bad name", "a+b", nullptr, "Bad file name in module QUARNEL  at address 0000:010A"},
      {"device name", "lpt1:", nullptr, "Illegal function call in module QUARNEL  at address 0000:010A"},
      {"missing directory", "nodir/cave", nullptr, "Path not found in module QUARNEL  at address 0000:010A"},
      {"read-only board file", "cave", "Kept", "Path/File access error in module QUARNEL  at address 0000:0509"},
      {"directory of the board file's name", "cave", "Kept", "Path/File access error in module QUARNEL  at address 0000:0509"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    TempDir dir;
    if (name != "missing intro") std::filesystem::copy_file(examplePath("INTRO.SCR"), dir / "INTRO.SCR");
    if (name != "no image in the folder") std::filesystem::copy_file(examplePath("cave.bsv"), dir / "cave.bsv");
    if (name == "short image") dir.write("short.bsv", std::string("\xFD\x00\xB8\x00\x00\xA0\x0F" "ab", 9));
    if (name == "read-only board file") {
      dir.write("cave.brd", "old board");
      std::filesystem::permissions(dir / "cave.brd", std::filesystem::perms::owner_read);
    }
    if (name == "directory of the board file's name") std::filesystem::create_directory(dir / "cave.brd");

    PtyOptions options;
    // Without an intro in the folder, the build's own program shows the
    // shipped one; a copy elsewhere has none to show.
    options.program = name == "missing intro" ? testing::copyOutsideBuild(QUARNEL_BINARY) : QUARNEL_BINARY;
    options.workingDir = dir.path();
    PtyTerminal term(options);
    if (name != "missing intro") {
      ASSERT_TRUE(term.waitForText("Q U A R N E L")) << term.screenText();
      term.send("q");
    }
    if (c.fileName) {
      ASSERT_TRUE(term.waitForText("Enter file name:")) << term.screenText();
      term.send(std::string(c.fileName) + "\r");
    }
    if (c.boardName) {
      ASSERT_TRUE(term.waitForText("Enter a name for this board")) << term.screenText();
      term.send(std::string(c.boardName) + "\r");
    }
    ASSERT_TRUE(term.waitForText("Hit any key to return to system")) << term.screenText();
    int reportRow = -1;
    for (int row = 0; row < 25; ++row)
      if (term.rowText(row).find(c.report) != std::string::npos) reportRow = row;
    ASSERT_GE(reportRow, 0) << term.screenText();
    // Over the picture the report covers only the cells it writes.
    const auto startOf = [&](int row, const std::string& text) { return term.rowText(row).substr(0, text.size()); };
    if (c.boardName) {
      EXPECT_EQ(startOf(reportRow, c.report), c.report);
    } else {
      EXPECT_EQ(term.rowText(reportRow), c.report) << "on a line of its own";
      EXPECT_EQ(term.rowText(reportRow + 1), "");
    }
    EXPECT_EQ(startOf(reportRow + 2, "Hit any key to return to system"), "Hit any key to return to system");
    const auto exit = answerReturnPrompt(term);
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(exit->code, 1);
    if (name == "read-only board file") {
      EXPECT_EQ(TempDir::read(dir / "cave.brd"), "old board");
    } else if (name == "directory of the board file's name") {
      EXPECT_TRUE(std::filesystem::is_empty(dir / "cave.brd"));
    } else {
      EXPECT_FALSE(std::filesystem::exists(dir / "cave.brd"));
    }
  }
}

TEST_F(TerminalProgram, CtrlCAtTheFileNameBreaksRightAfterTheTypedText) {
  auto term = start();
  toFileNamePrompt(*term);
  term->send("ca");
  ASSERT_TRUE(term->waitForText("Enter file name:ca", 3));
  term->send("\x03");
  ASSERT_TRUE(term->waitForText("Hit any key to return to system", 4)) << term->screenText();
  EXPECT_EQ(term->rowText(3), "Enter file name:ca*Break*");
  const auto exit = answerReturnPrompt(*term);
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->code, 130);
}

TEST_F(TerminalProgram, ASignalFromOutsideGivesTheTerminalBack) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(sig);
    auto term = start();
    toFileNamePrompt(*term);
    term->send("cav");
    ASSERT_TRUE(term->waitForText("Enter file name:cav", 3));
    term->signal(sig);
    const auto exit = term->waitExit();
    ASSERT_TRUE(exit.has_value());
    EXPECT_TRUE(exit->signalled);
    EXPECT_EQ(exit->signal, sig);
    EXPECT_TRUE(term->cursor().visible);
    EXPECT_TRUE(term->modes().c_lflag & ICANON);
    EXPECT_TRUE(term->modes().c_lflag & ISIG);
  }
}

TEST_F(TerminalProgram, ASignalEndsAScriptedRunOnTheTerminalToo) {
  // Keys from a pipe that stays open, the screen on the terminal.
  PtyOptions options;
  options.program = "/bin/sh";
  // The folder's name as an argument (which the program ignores) tells this
  // run apart from those of other tests.
  const std::string tag = dir_.path().filename().string();
  options.args = {"-c", std::string("sleep 30 | '") + QUARNEL_BINARY + "' " + tag};
  options.workingDir = dir_.path();
  PtyTerminal term(options);
  ASSERT_TRUE(term.waitForText("Q U A R N E L")) << term.screenText();
  term.settle();
  ASSERT_EQ(::system(("pkill -TERM -f '^" + std::string(QUARNEL_BINARY) + " " + tag + "$'").c_str()), 0);
  ASSERT_TRUE(term.waitUntil([&] { return term.cursor().visible; })) << "the cursor is shown again";
  // The modes come back right after the bytes that show the cursor.
  EXPECT_TRUE(term.waitUntil([&] { return (term.modes().c_oflag & OPOST) != 0; }));
}

}  // namespace
}  // namespace quarnel
