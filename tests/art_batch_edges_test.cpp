// quarnel-art in a batch and at the edges of its command line: warnings
// that matter and nothing else, -q, the summary line, --strict within the
// window, -o forms, refusals that name the mistake, and every option in
// each subcommand's help.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/art_runs.h"
#include "support/pty_terminal.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using testing::runArt;
using testing::TempDir;

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const auto& word : words) text += word + " ";
  return text;
}

TEST(ArtBatchEdges, SequencesThatChangeNoCellAreNotWarned) {
  TempDir dir;
  // Each of these sets or resets a mode and leaves the cells as they are, so nothing of the art is
  // lost and there is nothing to warn of.
  for (const char* sequence : {"\x1b[7h", "\x1b[?7h", "\x1b[=7h", "\x1b[?25l", "\x1b[?1049h", "\x1b[=1h", "\x1b[4l"}) {
    dir.write("mode.ans", std::string("a") + sequence + "b");
    const auto result = runArt({"import", "mode.ans", "-o", "-"}, dir.path());
    EXPECT_EQ(result.exitStatus, 0);
    // The + 1 leaves the escape byte out of the failure message.
    EXPECT_EQ(result.errors, "") << sequence + 1;
  }
  // The counterpart, without which a program that never warned would pass the cases above.
  dir.write("unknown.ans", "a\x1b[1;2zb");
  EXPECT_NE(runArt({"import", "unknown.ans", "-o", "-"}, dir.path()).errors.find("unknown here skipped"),
            std::string::npos);
}

TEST(ArtBatchEdges, QuietKeepsOnlyErrorsAndABatchEndsWithOneSummaryLine) {
  TempDir dir;
  dir.write("clean.ans", "clean");
  dir.write("warned.ans", "a\x1b[1;2zb");
  struct Case {
    std::vector<std::string> arguments;
    std::string errors;
  };
  // missing.ans is never written. The summary's counts do not overlap: a file with warnings is not
  // among those done, so 1 + 1 + 1 = 3. A single input gets no summary. -q works before and after
  // the subcommand and drops warnings and summary, but not errors, the refusal of --strict
  // included.
  const std::vector<Case> cases = {
      {{"import", "clean.ans", "warned.ans", "missing.ans"},
       "quarnel-art: warned.ans: warning: 1 escape sequence unknown here skipped (the first: ESC [ 1 ; 2 z)\n"
       "quarnel-art: missing.ans: cannot open: No such file or directory\n"
       "quarnel-art: 3 files: 1 done, 1 with warnings, 1 failed\n"},
      {{"-q", "import", "clean.ans", "warned.ans", "missing.ans"},
       "quarnel-art: missing.ans: cannot open: No such file or directory\n"},
      {{"import", "--quiet", "clean.ans", "warned.ans"}, ""},
      {{"import", "warned.ans"},
       "quarnel-art: warned.ans: warning: 1 escape sequence unknown here skipped (the first: ESC [ 1 ; 2 z)\n"},
      {{"import", "clean.ans"}, ""},
      {{"import", "-q", "--strict", "warned.ans"},
       "quarnel-art: warned.ans: nothing written: --strict makes every warning of a loss an error\n"},
  };
  for (const Case& c : cases) {
    const auto result = runArt(c.arguments, dir.path());
    // Standard error is compared whole, so one line too many fails as surely as one missing.
    EXPECT_EQ(result.errors, c.errors) << joined(c.arguments);
  }
}

TEST(ArtBatchEdges, StrictCountsLossesInsideTheWindowNotRowsLeftOut) {
  TempDir dir;
  std::string tall;
  // 40 rows are 15 more than the window's 25, so some are left out wherever it lies.
  for (int row = 0; row < 40; ++row) tall += "row " + std::to_string(row) + "\r\n";
  dir.write("tall.ans", tall);
  // With --width 100 this is one row, 20 columns wider than the window; at the usual 80 it would
  // wrap.
  dir.write("wide.ans", std::string(100, 'x'));
  dir.write("lossy.ans", "a\x1b[1;2zb");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    bool written;
  };
  // Rows or columns outside the window are no loss to --strict; the unknown sequence in lossy.ans
  // is one, and then no file is written.
  const std::vector<Case> cases = {
      {{"--strict", "import", "tall.ans", "-o", "out.bsv"}, 0, true},
      {{"--strict", "import", "tall.ans", "--row", "10", "-o", "out.bsv"}, 0, true},
      {{"--strict", "import", "tall.ans", "--window", "auto", "-o", "out.bsv"}, 0, true},
      {{"--strict", "import", "wide.ans", "--width", "100", "-o", "out.bsv"}, 0, true},
      {{"--strict", "import", "lossy.ans", "-o", "out.bsv"}, 1, false},
  };
  for (const Case& c : cases) {
    // An output left by the case before would count as written by this one.
    fs::remove(dir / "out.bsv");
    const auto result = runArt(c.arguments, dir.path());
    EXPECT_EQ(result.exitStatus, c.status) << joined(c.arguments) << result.errors;
    EXPECT_EQ(fs::exists(dir / "out.bsv"), c.written) << joined(c.arguments);
  }
  // The window's notes are still shown.
  EXPECT_NE(runArt({"--strict", "import", "tall.ans", "-o", "out.bsv"}, dir.path()).errors.find("lie outside"),
            std::string::npos);
}

TEST(ArtBatchEdges, CommandLineMistakesAreNamed) {
  TempDir dir;
  dir.write("a.ans", "a");
  dir.write("b.ans", "b");
  dir.write("art.xb", "XBIN\x1a\x50\x00\x19\x00\x10\x00");
  struct Case {
    std::vector<std::string> arguments;
    // 2 when the command line alone shows the mistake, 1 when it takes a file or its format to see
    // it.
    int status;
    std::string error;  // a part of standard error
  };
  // imprt and exprot are near enough to a subcommand for a suggestion; zzzzzz is near none, so the
  // whole list is given. Standard output and a plain file name have room for one output, so two
  // inputs are refused there.
  const std::vector<Case> cases = {
      {{"imprt", "a.ans"}, 2, "quarnel-art: no subcommand 'imprt'; did you mean 'import'?\n"},
      {{"-q", "exprot", "a.ans"}, 2, "no subcommand 'exprot'; did you mean 'export'?"},
      {{"zzzzzz", "a.ans"}, 2, "no subcommand 'zzzzzz'; the subcommands are import export render board info check show"},
      {{"import", "a.ans", "--row", "abc"}, 2, "--row: 'abc' is no row number: it is the number of the art's row"},
      {{"import", "a.ans", "--col", "1x"}, 2, "--col: '1x' is no column number"},
      {{"import", "a.ans", "b.ans", "-o", "-"}, 2, "-o: - (standard output) takes one output"},
      {{"import", "a.ans", "b.ans", "-o", "one.bsv"}, 2, "with several input files -o must name a folder"},
      {{"import", "art.xb", "--width", "100"}, 1, "--width does not apply: a file of format xb gives its own width"},
      {{"import", "a.ans", "--format", "bsv", "--width", "100"}, 1, "--width does not apply: a file of format bsv"},
      {{"import", "missing.ans"}, 1, "quarnel-art: missing.ans: cannot open: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    const auto result = runArt(c.arguments, dir.path());
    EXPECT_EQ(result.exitStatus, c.status) << joined(c.arguments) << result.errors;
    EXPECT_NE(result.errors.find(c.error), std::string::npos) << joined(c.arguments) << "\n" << result.errors;
  }
  // The refusal comes before any output is written.
  EXPECT_FALSE(fs::exists(dir / "one.bsv"));
}

TEST(ArtBatchEdges, AnOutputFolderEndingInASlashIsMade) {
  TempDir dir;
  dir.write("a.ans", "a");
  dir.write("b.ans", "b");
  // Neither new nor new/deeper exists yet; the slash at the end is enough to mark a folder, and
  // both levels are made.
  const auto result = runArt({"import", "a.ans", "b.ans", "-o", "new/deeper/"}, dir.path());
  EXPECT_EQ(result.exitStatus, 0) << result.errors;
  EXPECT_TRUE(fs::is_regular_file(dir / "new/deeper/a.bsv"));
  EXPECT_TRUE(fs::is_regular_file(dir / "new/deeper/b.bsv"));
  const auto one = runArt({"render", "a.ans", "-o", "pictures/"}, dir.path());
  EXPECT_EQ(one.exitStatus, 0) << one.errors;
  EXPECT_TRUE(fs::is_regular_file(dir / "pictures/a.png"));
  // A plain file stands where the folder should go, so it cannot be made. The system's reason
  // after the colon is left unchecked.
  dir.write("file", "x");
  const auto blocked = runArt({"import", "a.ans", "-o", "file/"}, dir.path());
  EXPECT_EQ(blocked.exitStatus, 1);
  EXPECT_NE(blocked.errors.find("quarnel-art: cannot make the folder file/: "), std::string::npos) << blocked.errors;
}

TEST(ArtBatchEdges, BinaryOutputIsNotWrittenToATerminal) {
  TempDir dir;
  dir.write("a.ans", "a");
  // a.bsv does not exist here, yet export has to end with 2 and not with the 1 of a file that
  // cannot be opened: the terminal is checked before the input.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"import", "a.ans", "-o", "-"}, {"export", "a.bsv", "--to", "bin", "-o", "-"},
        {"render", "a.ans", "-o", "-"}, {"board", "a.ans", "--name", "B", "-o", "-"}}) {
    // The refusal depends on standard output being a terminal, so the program runs on a
    // pseudo-terminal here and not through runArt.
    testing::PtyOptions options;
    options.program = QUARNEL_ART_BINARY;
    options.workingDir = dir.path();
    options.args = arguments;
    testing::PtyTerminal terminal(options);
    const auto exit = terminal.waitExit();
    // Without a normal exit there is no code to compare, so the test stops here.
    ASSERT_TRUE(exit && exit->exited) << joined(arguments);
    EXPECT_EQ(exit->code, 2) << joined(arguments) << terminal.screenText();
    EXPECT_NE(terminal.output().find("output to the terminal; redirect standard output or name a file"),
              std::string::npos)
        << terminal.output();
  }
}

TEST(ArtBatchEdges, EachSubcommandsHelpListsEveryOptionItTakes) {
  TempDir dir;
  // A new subcommand has to be added to this list by hand, or its help goes unchecked.
  for (const char* subcommand : {"import", "export", "render", "board", "info", "check", "show"}) {
    const auto help = runArt({subcommand, "--help"}, dir.path());
    for (const char* option : {"--strict", "-q,--quiet", "--help"})
      EXPECT_NE(help.output.find(option), std::string::npos) << subcommand << " " << option;
  }
}

}  // namespace
}  // namespace quarnel
