// The terminal over a whole run: raw mode, keys through the real terminal,
// and the terminal given back on every way out (end, signals, crash).
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <string>

#include "support/pty_terminal.h"

namespace quarnel {
namespace {

using namespace std::chrono_literals;
using testing::PtyCursorShape;
using testing::PtyOptions;
using testing::PtyTerminal;

const std::string kDriver = std::string(QUARNEL_DRIVER_DIR) + "/terminal_driver";

PtyOptions driver(std::vector<std::string> args = {}) {
  PtyOptions options;
  options.program = kDriver;
  options.args = std::move(args);
  return options;
}

void waitForPicture(PtyTerminal& term) {
  ASSERT_TRUE(term.waitUntil([&] { return term.cell(2, 16).ch == U'\u2591'; })) << term.screenText();
}

// Types one key and waits until the driver has reported it as key `n`.
std::string typeKey(PtyTerminal& term, const std::string& bytes, int n) {
  term.send(bytes);
  const std::string prefix = "keys " + std::to_string(n) + ": ";
  if (!term.waitForText(prefix, 24)) return "no key " + std::to_string(n) + ": " + term.rowText(24);
  return term.rowText(24).substr(prefix.size());
}

// The terminal as it was before the program came: cooked modes, the cursor
// shown in the default shape, the colours the terminal's own.
void expectGivenBack(const PtyTerminal& term) {
  EXPECT_TRUE(testing::sameModes(term.modes(), term.initialModes()));
  EXPECT_TRUE(term.cursor().visible);
  EXPECT_EQ(term.cursor().shape, PtyCursorShape::Block);
  EXPECT_TRUE(term.pen().fgDefault);
  EXPECT_TRUE(term.pen().bgDefault);
  EXPECT_FALSE(term.pen().blink);
}

TEST(TerminalSession, RawModeHandsSignalAndFlowKeysOverAsBytes) {
  PtyTerminal term(driver());
  waitForPicture(term);
  EXPECT_EQ(typeKey(term, "\x03", 1), "byte 3");    // Ctrl-C
  EXPECT_EQ(typeKey(term, "\x1a", 2), "byte 26");   // Ctrl-Z
  EXPECT_EQ(typeKey(term, "\x13", 3), "byte 19");   // Ctrl-S
  EXPECT_EQ(typeKey(term, "\x11", 4), "byte 17");   // Ctrl-Q
  EXPECT_EQ(typeKey(term, "\x1c", 5), "byte 28");   // Ctrl-backslash
  EXPECT_EQ(typeKey(term, "\n", 6), "byte 10");     // Ctrl-J
  EXPECT_EQ(typeKey(term, "\r", 7), "byte 13");     // Enter, not turned into a line feed
  EXPECT_EQ(typeKey(term, "\x7f", 8), "byte 8");    // the erase key is Backspace
  EXPECT_EQ(typeKey(term, "\x04", 9), "byte 4");    // Ctrl-D is no end of input
  const termios modes = term.modes();
  EXPECT_EQ(modes.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(modes.c_iflag & (IXON | ICRNL), 0u);
}

TEST(TerminalSession, KeysThroughTheTerminal) {
  PtyTerminal term(driver());
  waitForPicture(term);
  EXPECT_EQ(typeKey(term, "\x1b[1;5D", 1), "named 2 mods 4");  // Ctrl-Left
  EXPECT_EQ(typeKey(term, "\xc3\xa4", 2), "byte 132");          // a typed umlaut
  EXPECT_EQ(typeKey(term, "\x1b[99~\x1b[A", 3), "named 0 mods 0");  // an unknown key dropped, then Up
  // A lone Esc: the decoder decides it after a short silence.
  EXPECT_EQ(typeKey(term, "\x1b", 4), "byte 27");
  // A sequence split across two writes is still one key.
  term.send("\x1b[1");
  EXPECT_EQ(typeKey(term, "5~", 5), "named 14 mods 0");  // F5
}

TEST(TerminalSession, KeysTypedBeforeTheTakeoverCount) {
  PtyTerminal term(driver({"typeahead"}));
  ASSERT_TRUE(term.waitForText("waiting for a line"));
  term.send("\x01\r");
  waitForPicture(term);
  term.settle();
  // Typed while the terminal was still cooked, so Enter came in as a line feed.
  EXPECT_EQ(term.rowText(24), "keys 2: byte 10");
}

TEST(TerminalSession, NormalEndGivesTheTerminalBack) {
  PtyTerminal term(driver());
  waitForPicture(term);
  term.send("b");  // the cursor shown as a block, then the end
  term.send("q");
  auto end = term.waitExit();
  ASSERT_TRUE(end);
  EXPECT_TRUE(end->exited);
  EXPECT_EQ(end->code, 0);
  expectGivenBack(term);
  EXPECT_TRUE(term.cursor().blinking);  // DECSCUSR 0: the terminal's own shape, not our steady block
  // The shell's screen is back as it was: the picture went with the
  // alternate screen, and the cursor stands where it stood at the start.
  EXPECT_FALSE(term.onAlternateScreen());
  EXPECT_EQ(term.cell(2, 16).ch, U' ');
  EXPECT_EQ(term.cursor().row, 0);
  EXPECT_EQ(term.cursor().column, 0);
}

class TerminationSignal : public ::testing::TestWithParam<int> {};

TEST_P(TerminationSignal, GivesTheTerminalBackAndEndsByTheSignal) {
  PtyTerminal term(driver());
  waitForPicture(term);
  term.send("u");
  ASSERT_TRUE(term.waitUntil([&] { return term.cursor().visible; }));
  term.signal(GetParam());
  auto end = term.waitExit();
  ASSERT_TRUE(end);
  EXPECT_TRUE(end->signalled);
  EXPECT_EQ(end->signal, GetParam());
  expectGivenBack(term);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& s) { return std::string(sigabbrev_np(s.param)); });

TEST(TerminalSession, CrashGivesTheTerminalBack) {
  PtyTerminal term(driver());
  waitForPicture(term);
  term.send("u");
  ASSERT_TRUE(term.waitUntil([&] { return term.cursor().visible; }));
  term.send("h");
  ASSERT_TRUE(term.waitUntil([&] { return !term.cursor().visible; }));
  term.send("a");
  auto end = term.waitExit();
  ASSERT_TRUE(end);
  EXPECT_TRUE(end->signalled);
  EXPECT_EQ(end->signal, SIGABRT);
  expectGivenBack(term);
  EXPECT_FALSE(term.onAlternateScreen());
}

TEST(TerminalSession, StopGivesTheTerminalBackAndContinueTakesItAgain) {
  PtyTerminal term(driver());
  waitForPicture(term);
  term.signal(SIGTSTP);
  ASSERT_TRUE(term.waitStopped());
  term.pump(50ms);
  expectGivenBack(term);
  EXPECT_FALSE(term.onAlternateScreen());

  // Meanwhile the shell writes on the terminal.
  term.writeAsOtherProgram("\r\n[1]+  Stopped\r\n");
  ASSERT_TRUE(term.waitForText("Stopped"));
  term.signal(SIGCONT);
  ASSERT_TRUE(term.waitUntil([&] { return term.screenText().find("Stopped") == std::string::npos; }))
      << term.screenText();
  waitForPicture(term);
  EXPECT_TRUE(term.onAlternateScreen());
  EXPECT_EQ(term.modes().c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_FALSE(term.cursor().visible);
  EXPECT_EQ(typeKey(term, "\x03", 1), "byte 3");
}

TEST(TerminalSession, HangUpEndsTheRun) {
  PtyTerminal term(driver());
  waitForPicture(term);
  term.closeInput();
  auto end = term.waitExit();
  ASSERT_TRUE(end);
  EXPECT_TRUE(end->signalled);
  EXPECT_EQ(end->signal, SIGHUP);
}

}  // namespace
}  // namespace quarnel
