// The pseudo-terminal harness itself, on plain system programs, so that a
// fault in it is not mistaken for a fault of the program under test.
#include "support/pty_terminal.h"

#include <gtest/gtest.h>

#include <csignal>

namespace quarnel {
namespace {

using testing::PtyOptions;
using testing::PtyTerminal;

// Braces fill the fields by position, ending with 25 rows and 80 columns; a test may overwrite
// fields before starting the terminal.
PtyOptions shell(std::string script) { return {"/bin/sh", {"-c", std::move(script)}, {}, {}, 25, 80}; }

TEST(PtyHarness, ReadsTextColoursAndCursorBack) {
  // The sleep keeps the script alive while the test inspects the screen.
  PtyTerminal term(shell(R"(printf '\033[2J\033[3;5H\033[38;2;1;2;3;48;5;196;5mAb\342\230\272\033[0m\033[?25l\033[4 q'; sleep 5)"));
  ASSERT_TRUE(term.waitForText("Ab\u263A", 2)) << term.screenText();
  // The cursor sequences follow the awaited text, so they may still be on their way when it
  // appears.
  term.settle();
  // Escape positions count from one, cells from zero: 3;5 is cell (2, 4).
  auto a = term.cell(2, 4);
  EXPECT_EQ(a.ch, U'A');
  EXPECT_EQ(a.fg, (testing::Rgb{1, 2, 3}));
  EXPECT_EQ(a.bgIndex, 196);
  EXPECT_TRUE(a.blink);
  // Three glyphs fill columns 4 to 6, so column 7 still has the default colour.
  EXPECT_TRUE(term.cell(2, 7).fgDefault);
  auto cursor = term.cursor();
  EXPECT_EQ(cursor.row, 2);
  EXPECT_EQ(cursor.column, 7);
  EXPECT_FALSE(cursor.visible);
  EXPECT_EQ(cursor.shape, testing::PtyCursorShape::Underline);
  EXPECT_GT(term.bytesReceived(), 10u);
}

TEST(PtyHarness, SendsKeysAndReportsTheExitCode) {
  PtyTerminal term(shell("read line; echo \"got:$line\"; exit 3"));
  term.send("hello\r");
  ASSERT_TRUE(term.waitForText("got:hello")) << term.screenText();
  auto end = term.waitExit();
  ASSERT_TRUE(end);
  EXPECT_TRUE(end->exited);
  EXPECT_EQ(end->code, 3);
}

TEST(PtyHarness, ReportsASignalAndAStop) {
  // With exec, sleep replaces the shell and receives the signals itself.
  PtyTerminal term(shell("echo ready; exec sleep 30"));
  ASSERT_TRUE(term.waitForText("ready"));
  term.signal(SIGSTOP);
  EXPECT_TRUE(term.waitStopped());
  // A stopped process must continue before SIGTERM can end it.
  term.signal(SIGCONT);
  term.signal(SIGTERM);
  auto end = term.waitExit();
  ASSERT_TRUE(end);
  EXPECT_TRUE(end->signalled);
  EXPECT_EQ(end->signal, SIGTERM);
}

TEST(PtyHarness, PassesSizeAndEnvironment) {
  // stty prints rows before columns, hence "30 100".
  PtyOptions options = shell("echo \"size:$(stty size) term:$TERM ct:${COLORTERM:-none}\"; sleep 5");
  options.rows = 30;
  options.columns = 100;
  options.env = {{"COLORTERM", "truecolor"}};
  PtyTerminal term(options);
  EXPECT_TRUE(term.waitForText("size:30 100 term:xterm-256color ct:truecolor")) << term.screenText();
}

}  // namespace
}  // namespace quarnel
