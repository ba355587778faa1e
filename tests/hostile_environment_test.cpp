// The real program in a hostile environment: names built to reach the
// terminal through a script's output, signals nobody expects, limits on
// file size, stack and memory, closed standard streams, and the replies a
// terminal sends back. Whatever comes, the output holds nothing that acts,
// the terminal is handed back as it was found and the old board survives.
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "support/pty_terminal.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::PtyOptions;
using testing::PtyTerminal;
using testing::TempDir;

std::string examplePath(const char* name) { return std::string(QUARNEL_SOURCE_DIR) + "/examples/" + name; }

// The program run by a shell line, `$Q` standing for the program's path.
std::vector<std::string> shellLine(const std::string& line) {
  return {"-c", "Q='" + std::string(QUARNEL_BINARY) + "'; " + line};
}

// The bytes of `output` that a terminal would act on: below 32 except CR,
// LF and BEL, and 127.
std::string actingBytes(const std::string& output) {
  std::string found;
  for (char c : output) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 32 && byte != '\r' && byte != '\n' && byte != '\a') || byte == 127) found += std::to_string(byte) + " ";
  }
  return found;
}

bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag;
}

class HostileEnvironment : public ::testing::Test {
 protected:
  HostileEnvironment() {
    fs::copy_file(examplePath("INTRO.SCR"), dir_ / "INTRO.SCR");
    fs::copy_file(examplePath("cave.bsv"), dir_ / "cave.bsv");
  }
  testing::ProcessResult runScripted(const std::string& input, const fs::path& where) {
    return testing::runProcess(QUARNEL_BINARY, {}, input, where);
  }
  std::unique_ptr<PtyTerminal> start(std::vector<std::string> args = {}, std::string program = QUARNEL_BINARY) {
    PtyOptions options;
    options.program = std::move(program);
    options.args = std::move(args);
    options.workingDir = dir_.path();
    return std::make_unique<PtyTerminal>(options);
  }
  std::unique_ptr<PtyTerminal> startShell(const std::string& line) { return start(shellLine(line), "/bin/sh"); }
  static void toFileNamePrompt(PtyTerminal& term) {
    ASSERT_TRUE(term.waitForText("Q U A R N E L")) << term.screenText();
    term.send("q");
    ASSERT_TRUE(term.waitForText("Enter file name:")) << term.screenText();
  }
  // The terminal as the program found it: modes, and the cursor shown.
  static void expectHandedBack(const PtyTerminal& term) {
    EXPECT_TRUE(sameModes(term.modes(), term.initialModes()));
    EXPECT_TRUE(term.cursor().visible);
  }

  TempDir dir_;
};

TEST_F(HostileEnvironment, NamesNeverReachScriptedOutputRaw) {
  dir_.write("\x1b]0;PWNED\x1b\\x.bsv", "");
  dir_.write("\x1b[2J\x1b[41mY.bsv", "");
  dir_.write("bell\a\x7f.bsv", "");
  const fs::path folder = dir_ / "in\x1b[31mred";
  fs::create_directory(folder);
  fs::copy_file(dir_ / "cave.bsv", folder / "cave.bsv");
  fs::copy_file(dir_ / "INTRO.SCR", folder / "INTRO.SCR");
  struct Case {
    const char* label;
    fs::path where;
    std::string input;
  };
  for (const Case& c : {Case{"hostile names in the listing", dir_.path(), "xcave\nN\n"},
                        Case{"a hostile folder name", folder, "xcave\nN\n"},
                        Case{"a hostile typed name, echoed", dir_.path(), "xca\x1b]0;T\aVE\n"},
                        Case{"a hostile typed board name", dir_.path(), "xcave\n\x1b[2J\x1b]2;x\x1b\\\n"}}) {
    SCOPED_TRACE(c.label);
    const auto result = runScripted(c.input, c.where);
    EXPECT_EQ(actingBytes(result.output), "") << result.output;
    EXPECT_NE(result.output.find(".bsv"), std::string::npos);
  }
  // Each hostile name is still listed, one "?" for each byte that would act.
  const auto result = runScripted("xcave\nN\n", dir_.path());
  EXPECT_NE(result.output.find("?]0;PWNED?\\x.bsv"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("?[2J?[41mY.bsv"), std::string::npos) << result.output;
}

TEST_F(HostileEnvironment, EverySignalThatWouldEndTheRunHandsTheTerminalBack) {
  for (int sig : {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGPWR, SIGSTKFLT, SIGIO, SIGRTMIN,
                  SIGRTMAX, SIGQUIT}) {
    SCOPED_TRACE(sig);
    auto term = start();
    toFileNamePrompt(*term);
    term->send("cav");
    ASSERT_TRUE(term->waitForText("Enter file name:cav"));
    term->signal(sig);
    const auto exit = term->waitExit();
    ASSERT_TRUE(exit.has_value());
    EXPECT_TRUE(exit->signalled);
    EXPECT_EQ(exit->signal, sig);
    expectHandedBack(*term);
  }
}

TEST_F(HostileEnvironment, AFileSizeLimitGivesDiskFullAndKeepsTheOldBoard) {
  dir_.write("cave.brd", "old board");
  const auto result = testing::runProcess("/bin/sh", shellLine("ulimit -f 0; exec \"$Q\""), "xcave\nName\n", dir_.path());
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.output.find("Disk full in module QUARNEL"), std::string::npos) << result.output;
  EXPECT_EQ(TempDir::read(dir_ / "cave.brd"), "old board");
  EXPECT_EQ(testing::temporaryFilesIn(dir_.path()), std::vector<std::string>{});
}

TEST_F(HostileEnvironment, CtrlCEndsARunWhoseKeysComeFromAPipe) {
  auto term = startShell("sleep 30 | \"$Q\"");
  ASSERT_TRUE(term->waitForText("Q U A R N E L")) << term->screenText();
  term->settle();
  term->send("\x03");
  const auto exit = term->waitExit();
  ASSERT_TRUE(exit.has_value()) << "Ctrl-C did not end the run";
  expectHandedBack(*term);
}

TEST_F(HostileEnvironment, CtrlZStopsARunWhoseKeysComeFromAPipe) {
  auto term = startShell("sleep 30 | \"$Q\"");
  // Whatever happens, nothing of the pipeline stays behind stopped.
  struct EndPipeline {
    pid_t group;
    ~EndPipeline() { ::kill(-group, SIGKILL); }
  } endPipeline{term->pid()};
  ASSERT_TRUE(term->waitForText("Q U A R N E L")) << term->screenText();
  term->settle();
  term->send("\x1a");
  EXPECT_TRUE(term->waitUntil([&] { return (term->modes().c_lflag & ICANON) != 0; })) << "the terminal is handed back";
  ::kill(-term->pid(), SIGCONT);  // the whole pipeline, as a shell's fg would
  EXPECT_TRUE(term->waitUntil([&] { return (term->modes().c_lflag & ICANON) == 0; })) << "and taken again";
  term->send("\x03");
  ASSERT_TRUE(term->waitExit().has_value());
  expectHandedBack(*term);
}

TEST_F(HostileEnvironment, AClosedStandardInputEndsTheRunAtOnce) {
  auto term = startShell("exec \"$Q\" <&-");
  const auto exit = term->waitExit();
  ASSERT_TRUE(exit.has_value()) << term->screenText();
  EXPECT_TRUE(exit->exited);
  EXPECT_EQ(exit->code, 0);
  expectHandedBack(*term);
}

TEST_F(HostileEnvironment, AClosedStandardOutputIsAnEmptySink) {
  auto term = startShell("exec \"$Q\" >&-");
  ASSERT_TRUE(term->waitForText("Q U A R N E L")) << term->screenText();
  const fs::path output = fs::read_symlink("/proc/" + std::to_string(term->pid()) + "/fd/1");
  EXPECT_EQ(output, "/dev/null");
  // What is printed goes to that sink, so the keys are typed blind.
  term->send("q");
  term->settle();
  term->send("cave\r");
  term->settle();
  term->send("Name\r");
  const auto exit = term->waitExit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->code, 0);
  EXPECT_TRUE(fs::exists(dir_ / "cave.brd"));
}

TEST_F(HostileEnvironment, TerminalRepliesTypedInsideANameAreNotText) {
  for (const char* reply : {"\x1b]11;rgb:0/0/0\a", "\x1bP1$r0m\x1b\\", "\x1b_Gi=1;OK\x1b\\", "\x1b[M !!",
                            "\x1b[<0;12;5M", "\x1b[I", "\x1b[?1;2c", "\x1b[2 q"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(reply)));
    auto term = start();
    toFileNamePrompt(*term);
    term->send("ca");
    ASSERT_TRUE(term->waitForText("Enter file name:ca"));
    term->send(reply);
    term->send("ve\r");
    ASSERT_TRUE(term->waitForText("Enter a name for this board")) << term->screenText();
  }
}

// The crash handler has a stack of its own, so a run out of stack still
// hands the terminal back, whichever step the stack runs out in.
TEST_F(HostileEnvironment, ATinyStackStillHandsTheTerminalBack) {
  for (int kib = 12; kib <= 40; kib += 4) {
    SCOPED_TRACE(kib);
    auto term = startShell("ulimit -s " + std::to_string(kib) + "; exec \"$Q\"");
    if (!term->waitExit(300ms)) {
      // It got through start-up; a conversion needs more.
      term->send("q");
      term->settle();
      term->send("cave\rName\r");
    }
    const auto exit = term->waitExit();
    ASSERT_TRUE(exit.has_value());
    expectHandedBack(*term);
  }
}

// Address spaces from too small to load the program at all up to enough for
// a whole run: at each the run either cannot start, or ends normally, or
// reports "Out of memory" with status 1; never an abort, never a raw terminal.
TEST_F(HostileEnvironment, ATinyAddressSpaceReportsOutOfMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs far more address space than any limit here";
#endif
  int reports = 0;
  for (int kib = 2000; kib <= 6000; kib += 50) {
    SCOPED_TRACE(kib);
    auto term = startShell("ulimit -v " + std::to_string(kib) + "; exec \"$Q\" </dev/null");
    const auto exit = term->waitExit();
    ASSERT_TRUE(exit.has_value());
    ASSERT_TRUE(exit->exited) << "ended by signal " << exit->signal << "\n" << term->screenText();
    if (exit->code == 127) continue;  // the program could not even be loaded
    expectHandedBack(*term);
    if (exit->code == 0) continue;
    EXPECT_EQ(exit->code, 1);
    EXPECT_NE(term->screenText().find("Out of memory"), std::string::npos) << term->screenText();
    ++reports;
  }
  if (reports == 0) GTEST_SKIP() << "no address space here is too small for the run yet big enough to load it";
}

}  // namespace
}  // namespace quarnel
