// The endings with scripted devices: what each prints, when the return
// prompt appears, what happens to open files, and the exit status.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "core/call_sites.h"
#include "flow/ending.h"
#include "screen/console.h"
#include "support/scoped_limits.h"
#include "support/scripted_devices.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using testing::rowText;
using testing::ScriptedDisplay;
using testing::ScriptedKeys;
using testing::StringSink;
using testing::TempDir;

// The tests drive the ending functions on an in-memory screen with scripted keys and a pause that
// takes a snapshot, then check text, cursor, pauses, keys left over and exit status. EndingRun
// bundles these devices for nearly all of them and hands them over through context(), so that the
// ending and the checks look at the same objects. Keys must be scripted before the ending is
// called, because its whole wait happens inside that call. Tests with open files work in a
// temporary folder and read it back afterwards. The last test stands apart and checks the order of
// the call sites.
const std::string kBlankRow(kScreenColumns, ' ');

// Notes what the user could see and what the keys were when the pause came.
class RecordingPause : public Pause {
 public:
  // Both references are kept for later calls, so the display and the keys must outlive the pause.
  RecordingPause(const ScriptedDisplay& display, const ScriptedKeys& keys) : display_(display), keys_(keys) {}
  void pauseBriefly() override {
    ++pauses;
    // The count is taken at the moment of the pause, which tells a discard before it from one
    // after it: 0 here and 1 at the end means that the keys were dropped after the pause.
    discardsBefore = keys_.discards;
    // A copy, because the display moves on to later screens once the pause is over.
    shownBefore = display_.lastScreen;
  }

  int pauses = 0;
  // No real count is -1, so a pause that never came cannot pass for one that saw no discards.
  int discardsBefore = -1;
  TextScreen shownBefore;

 private:
  const ScriptedDisplay& display_;
  const ScriptedKeys& keys_;
};

struct EndingRun {
  // The sink decides where the console's text goes, while the flags tell the ending whether input
  // and output are the terminal. Nothing ties the two together here, so a test of redirected
  // output must set both.
  explicit EndingRun(ConsoleFlags consoleFlags = {true, true}, bool redirectOutput = false)
      : console(screen, display, keys, redirectOutput ? &out : nullptr), flags(consoleFlags) {}

  // Leaves out the fifth entry, the pointer through which a signal number comes back; the test
  // with SignalledKeys passes it.
  EndingContext context() { return EndingContext{console, files, flags, pause}; }
  // The user typed `text` after the prompt; the cursor stands after it.
  void typed(const std::string& text) { console.printText(text); }

  TextScreen screen;
  ScriptedDisplay display;
  ScriptedKeys keys;
  StringSink out;
  // Members are built in the order they are declared, so the console has to stay below the screen,
  // display, keys and sink that its constructor takes.
  Console console;
  OutputFiles files;
  ConsoleFlags flags;
  // Has to stay below display and keys for the same reason.
  RecordingPause pause{display, keys};
};

TEST(ErrorEnd, ShowsReportEmptyLineAndReturnPromptThenWaitsForAKey) {
  EndingRun run;
  run.keys.type("a").pause().type("b");  // "a" was typed ahead; "b" answers the prompt
  run.typed("Enter file name:missing");

  EXPECT_EQ(endAfterError(run.context(), RunError(err::FileNotFound, site::LoadImage)), exit_status::Error);

  EXPECT_EQ(rowText(run.screen, 1, 1, 23), "Enter file name:missing");
  // The 54 columns are 14 for the message, 11 for " in module ", 8 for the module name with its
  // padding blank, 12 for " at address " and 9 for the location.
  EXPECT_EQ(rowText(run.screen, 2, 1, 54), "File not found in module QUARNEL  at address 0000:010A");
  // The report ends its own line and the prompt begins with another line break, which leaves this
  // row empty: report on row 2, prompt on row 4, cursor on row 5.
  EXPECT_EQ(rowText(run.screen, 3), kBlankRow);
  EXPECT_EQ(rowText(run.screen, 4, 1, 31), "Hit any key to return to system");
  EXPECT_EQ(run.console.cursorRow(), 5);
  EXPECT_EQ(run.console.cursorColumn(), 1);

  // The report was on show during the pause, the prompt not yet: the pause
  // and the discard of typed-ahead keys come first, so that a key pressed
  // once the prompt can be seen always counts.
  EXPECT_EQ(run.pause.pauses, 1);
  EXPECT_EQ(rowText(run.pause.shownBefore, 2, 1, 54), "File not found in module QUARNEL  at address 0000:010A");
  EXPECT_EQ(rowText(run.pause.shownBefore, 4), kBlankRow);
  EXPECT_EQ(run.pause.discardsBefore, 0);
  EXPECT_EQ(run.keys.discards, 1);
  EXPECT_EQ(run.keys.remaining(), 0u);  // "b" was the key waited for
  // The display was given the finished screen, so the prompt was really shown and not merely
  // written to memory.
  EXPECT_EQ(run.display.lastScreen, run.screen);
}

// In flags the input comes first and the output second: {false, true} is the case InputRedirected.
// The last field is the expectation, not a setting.
struct FlagsCase {
  const char* name;
  ConsoleFlags flags;
  bool redirectOutput;
  bool prompt;
};

class ReturnPrompt : public ::testing::TestWithParam<FlagsCase> {};

TEST_P(ReturnPrompt, AppearsOnlyWhenInputAndOutputAreBothTheTerminal) {
  EndingRun run(GetParam().flags, GetParam().redirectOutput);
  // One key is ready in every case, so the number left tells whether the ending waited: 0 after a
  // prompt, 1 without one.
  run.keys.type("k");
  EXPECT_EQ(endAfterError(run.context(), RunError(err::DiskFull, site::AppendTileData)), exit_status::Error);

  // The report carries a line break on both sides. Printed from the top left corner of a fresh
  // screen, it therefore lands on row 2, and a prompt lands on row 4.
  const std::string report = "\r\nDisk full in module QUARNEL  at address 0000:050C\r\n";
  const std::string prompt = "\r\nHit any key to return to system\r\n";
  if (GetParam().redirectOutput) {
    EXPECT_EQ(run.out.text, GetParam().prompt ? report + prompt : report);
  } else {
    EXPECT_EQ(rowText(run.screen, 2, 1, 9), "Disk full");
    EXPECT_EQ(rowText(run.screen, 4, 1, 31), GetParam().prompt ? "Hit any key to return to system" : kBlankRow.substr(0, 31));
  }
  EXPECT_EQ(run.pause.pauses, GetParam().prompt ? 1 : 0);
  EXPECT_EQ(run.keys.remaining(), GetParam().prompt ? 0u : 1u);
}

// Both flags must be true for a prompt. redirectOutput is true exactly where the second flag is
// false, which keeps the sink and the flags in agreement. GoogleTest builds the test names from
// the name field, so these must be unique and hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(Flags, ReturnPrompt,
                         ::testing::Values(FlagsCase{"BothTerminal", {true, true}, false, true},
                                           FlagsCase{"InputRedirected", {false, true}, false, false},
                                           FlagsCase{"OutputRedirected", {true, false}, true, false},
                                           FlagsCase{"BothRedirected", {false, false}, true, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ErrorEnd, GivesUpTheKeyWaitWhenTheTerminalHasGone) {
  EndingRun run;
  // The keys have ended and none was typed. A wait that insisted on a key would hang here; instead
  // the prompt is printed and the status stays that of the error.
  run.keys.end();
  EXPECT_EQ(endAfterError(run.context(), RunError(err::BadFileMode, site::LoadIntro)), exit_status::Error);
  EXPECT_EQ(rowText(run.screen, 4, 1, 31), "Hit any key to return to system");
}

// Keys that stop at once, as the terminal's keys do for a signal from outside.
class SignalledKeys : public KeySource {
 public:
  // The exception leaves the key wait in the middle of the ending, which has to catch it itself:
  // the test expects a normal return from endAfterError.
  KeyEvent next(std::optional<std::chrono::milliseconds>) override { throw QuietEnd{SIGTERM}; }
  void discardTypedAhead() override {}
  bool isKeyboard() const override { return true; }
};

TEST(ErrorEnd, HandsOnASignalThatCutsTheReturnPromptShort) {
  TextScreen screen;
  ScriptedDisplay display;
  SignalledKeys keys;
  Console console(screen, display, keys);
  OutputFiles files;
  // RecordingPause needs scripted keys to count discards on. The console reads from SignalledKeys
  // instead, and the count is not looked at.
  ScriptedKeys unused;
  RecordingPause pause(display, unused);
  // Starts at 0, so that SIGTERM can only have come from the ending.
  int signal = 0;
  const EndingContext context{console, files, ConsoleFlags{true, true}, pause, &signal};
  // The signal does not change the status: it remains that of the error already reported, and the
  // signal travels separately through the pointer.
  EXPECT_EQ(endAfterError(context, RunError(err::FileNotFound, site::LoadImage)), exit_status::Error);
  EXPECT_EQ(signal, SIGTERM);
}

TEST(ErrorEnd, KeepsTheOldFileOfAFileStillOpen) {
  TempDir dir;
  dir.write("board.brd", "old");
  EndingRun run;
  run.keys.type("k");
  run.files.openPath(1, (dir / "board.brd").string());
  // This text must not reach board.brd: an error end drops what was appended, whereas a normal end
  // puts it in place.
  run.files.append(1, "half a board");
  endAfterError(run.context(), RunError(err::IllegalFunctionCall, site::AppendNameBlock));
  EXPECT_FALSE(run.files.anyOpen());
  EXPECT_EQ(TempDir::read(dir / "board.brd"), "old");
  // One entry in the folder means that board.brd is alone there, with no partly written file left
  // beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(BreakEnd, WritesBreakRightAfterTheTypedTextAndPromptsOnTheNextLine) {
  EndingRun run;
  run.keys.type("x").pause().type("y");
  run.typed("Enter file name:lev");

  EXPECT_EQ(endAfterBreak(run.context()), exit_status::Break);

  // The typed text fills columns 1 to 19 and the 7 characters of "*Break*" columns 20 to 26, with
  // no line break between them.
  EXPECT_EQ(rowText(run.screen, 1, 1, 26), "Enter file name:lev*Break*");
  EXPECT_EQ(rowText(run.screen, 1, 27), kBlankRow.substr(26));
  // The break text ends without a line break, so the one that opens the prompt only leads to row
  // 2. No empty row comes between, unlike after an error report.
  EXPECT_EQ(rowText(run.screen, 2, 1, 31), "Hit any key to return to system");
  EXPECT_EQ(run.console.cursorRow(), 3);
  EXPECT_EQ(run.console.cursorColumn(), 1);
  EXPECT_EQ(run.pause.discardsBefore, 1);  // the break drops waiting keys at once
  EXPECT_EQ(run.keys.remaining(), 0u);
}

TEST(BreakEnd, IsWhatTheBreakCodeGets) {
  EndingRun run({false, false}, true);
  // The break code turns the error end into a break end: the call site is given but not printed,
  // and the status is Break, not Error.
  EXPECT_EQ(endAfterError(run.context(), RunError(err::Break, site::ReadBoardName)), exit_status::Break);
  EXPECT_EQ(run.out.text, "*Break*");
  EXPECT_EQ(run.pause.pauses, 0);
}

TEST(NormalEnd, PrintsNothingAndWaitsForNothing) {
  EndingRun run;
  run.keys.type("k");
  run.console.clearScreen();
  // Taken after the clearing, so any difference found later comes from the ending itself.
  const TextScreen before = run.screen;
  EXPECT_EQ(endNormally(run.context()), exit_status::Normal);
  EXPECT_EQ(run.screen, before);
  EXPECT_EQ(run.pause.pauses, 0);
  EXPECT_EQ(run.keys.remaining(), 1u);
  EXPECT_EQ(run.display.lastScreen, before);
}

TEST(NormalEnd, PrintsNothingToRedirectedOutput) {
  EndingRun run({false, false}, true);
  EXPECT_EQ(endNormally(run.context()), exit_status::Normal);
  EXPECT_EQ(run.out.text, "");
}

TEST(NormalEnd, PutsAFileStillOpenInPlace) {
  TempDir dir;
  EndingRun run;
  run.files.openPath(1, (dir / "board.brd").string());
  run.files.append(1, "whole board");
  // No board.brd exists before this call; the ending closes the open file, and only then is the
  // content found under its name.
  EXPECT_EQ(endNormally(run.context()), exit_status::Normal);
  EXPECT_EQ(TempDir::read(dir / "board.brd"), "whole board");
}

TEST(NormalEnd, BecomesAnErrorEndWhenTheLastCloseFails) {
  TempDir dir;
  dir.write("board.brd", "old");
  EndingRun run({false, false}, true);
  run.files.openPath(1, (dir / "board.brd").string());
  // 300 bytes against the limit of 100 set below, so the file cannot be written whole.
  run.files.append(1, std::string(300, 'x'));

  // A file size limit makes the final write come up short.
  int status = 0;
  {
    // The inner block ends the limit before the checks run; status is declared outside it to
    // survive the block.
    const testing::ScopedFileSizeLimit small(100);
    // endNormally is given no call site, so the place for a failure report must be marked
    // beforehand. The address 0000:0512 expected below depends on this line.
    markCallSite(site::NormalEnd);
    status = endNormally(run.context());
  }

  EXPECT_EQ(status, exit_status::Error);
  EXPECT_EQ(run.out.text, "\r\nDisk full in module QUARNEL  at address 0000:0512\r\n");
  EXPECT_EQ(TempDir::read(dir / "board.brd"), "old");
}

TEST(StartupFailure, IsReportedWithoutLocationAndWithoutPrompt) {
  EndingRun run;
  run.keys.type("k");
  // Both flags say terminal and a key is ready, yet no prompt comes: the kind of error rules it
  // out, not the flags.
  EXPECT_EQ(endAfterStartupFailure(run.context(), err::StartupOutOfMemory), exit_status::Error);
  EXPECT_EQ(rowText(run.screen, 2, 1, 14), "Out of memory ");
  EXPECT_EQ(rowText(run.screen, 4), kBlankRow);
  EXPECT_EQ(run.pause.pauses, 0);
  EXPECT_EQ(run.keys.remaining(), 1u);

  // The second half raises a startup error as a RunError with a call site, and the report still
  // leaves the location out.
  EndingRun raised({false, false}, true);
  EXPECT_EQ(endAfterError(raised.context(), RunError(err::RequiresNewerSystem, site::ClearBeforeIntro)),
            exit_status::Error);
  EXPECT_EQ(raised.out.text, "\r\nRequires DOS 2.10 or later\r\n");
}

TEST(FatalStartupReport, EndsWith255AndNoPrompt) {
  EndingRun run({true, false}, true);
  run.keys.type("k");
  // The 3 becomes the last digit of R6003 and selects the text of the second line.
  EXPECT_EQ(endWithFatalReport(run.context(), 3), exit_status::Fatal);
  EXPECT_EQ(run.out.text, "\r\nrun-time error R6003\r\n- integer divide by 0\r\n");
  EXPECT_EQ(run.keys.remaining(), 1u);
}

TEST(QuietEnd, PrintsNothingAndDropsOpenFiles) {
  TempDir dir;
  dir.write("board.brd", "old");
  EndingRun run({false, false}, true);
  run.files.openPath(1, (dir / "board.brd").string());
  run.files.append(1, "new");
  // Without a signal the status is Normal, as after endNormally, but the open file is dropped
  // instead of being put in place.
  EXPECT_EQ(endQuietly(run.context(), QuietEnd{}), exit_status::Normal);
  EXPECT_EQ(run.out.text, "");
  EXPECT_EQ(TempDir::read(dir / "board.brd"), "old");

  EndingRun signalled;
  // The shell's convention for a process ended by a signal: with SIGTERM as 15 this is 143.
  EXPECT_EQ(endQuietly(signalled.context(), QuietEnd{SIGTERM}), 128 + SIGTERM);
  EXPECT_EQ(signalled.pause.pauses, 0);
}

TEST(CallSites, AreDistinctForEveryStep) {
  // Listed in the order of the run. A new call site belongs at its place in this list, with an
  // offset between those of its neighbours.
  const CallSite sites[] = {
      site::ClearBeforeIntro, site::LoadIntro,        site::WaitIntroKey,      site::ClearAfterIntro,
      site::ListImages,       site::ReadFileName,     site::MakeBaseName,      site::LoadImage,
      site::ScanBoard,        site::CodeTiles,        site::BuildInfoBlock,    site::BuildTrailerBlock,
      site::MoveToPromptBar,  site::SetBarColours,    site::PaintPromptBar,    site::PrintBoardPrompt,
      site::ReadBoardName,    site::CutBoardName,     site::BuildNameBlock,    site::BuildSizeWord,
      site::OpenBoardFile,    site::AppendSizeWord,   site::AppendNameBlock,   site::AppendTileData,
      site::AppendInfoBlock,  site::AppendTrailerBlock, site::CloseBoardFile,  site::ResetColours,
      site::ClearAtEnd,       site::NormalEnd,
  };
  for (std::size_t i = 1; i < std::size(sites); ++i) {
    // Strictly rising neighbours also make all the offsets distinct, without a comparison of every
    // pair.
    EXPECT_LT(sites[i - 1].offset, sites[i].offset) << "site " << i;  // in the order of the run
  }
}

}  // namespace
}  // namespace quarnel
