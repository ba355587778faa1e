// quarnel-art under attack: closed standard streams, a reader that goes
// away, a file size limit, names and SAUCE fields built to drive the
// terminal, termination signals in the middle of a long batch, and the
// reasons given for each. The outputs stay exact, no temporary file is
// left, and every reason says what happened.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "art/formats/sauce.h"
#include "art/picture/art_image.h"
#include "support/art_runs.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::runArt;
using testing::TempDir;

// quarnel-art run by a shell line in `dir`, `$A` standing for its path.
testing::ProcessResult shell(const TempDir& dir, const std::string& line) {
  // The path stands in single quotes, so spaces in it do no harm, and the line has to call it as
  // "$A". The exit status in the result is the shell's, so a line that needs the program's own
  // status prints it with `echo $?`.
  return testing::runProcess("/bin/sh", {"-c", "A='" + std::string(QUARNEL_ART_BINARY) + "'; " + line}, "",
                             dir.path());
}

// An ANSI file the reader warns of: a sequence unknown here.
std::string warnedAnsi(char glyph) { return std::string("\x1b[1;2z") + glyph + "\x1b[31m" + glyph; }

// A folder is walked in no fixed order, so the names are sorted before a test compares them with a
// list. Temporary files count too.
std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The bytes a terminal would act on, or that are no UTF-8, in `text`;
// line ends allowed.
std::string actingBytes(const std::string& text) {
  std::string found;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // Without the cast, where char is signed, every byte from 0x80 up would be negative and count
    // as below 0x20. Each hit adds its decimal value, so an ESC gives "27 " in the failure message
    // and an empty result means none was found.
    const auto byte = static_cast<unsigned char>(text[at]);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F || byte == 0x9B) found += std::to_string(byte) + " ";
  }
  return found;
}

// An opened file takes the lowest free descriptor. With 1 or 2 closed at the start, an output
// could get that number and a warning would then be written into the picture, so each imported
// file here is one that warns.
TEST(ArtHostileRun, ClosedStandardStreamsNeverReachAnOutput) {
  TempDir dir;
  // `name[1]` is the digit, so each picture holds a different glyph and outputs swapped between
  // files would show.
  for (const char* name : {"f1", "f2", "f3"}) dir.write(std::string(name) + ".ans", warnedAnsi(name[1]));
  dir.write("screen.bin", std::string(4000, '\x1f'));
  ASSERT_EQ(runArt({"import", "f1.ans", "f2.ans", "f3.ans"}, dir.path()).exitStatus, 0);
  ASSERT_EQ(runArt({"export", "f1.bsv", "--to", "bin", "-o", "open.bin"}, dir.path()).exitStatus, 0);
  std::vector<std::string> expected;
  for (const char* name : {"f1.bsv", "f2.bsv", "f3.bsv"}) expected.push_back(TempDir::read(dir / name));
  // The references are in memory now. The files go, so that a first run that writes nothing cannot
  // pass on the old ones.
  for (const char* name : {"f1.bsv", "f2.bsv", "f3.bsv"}) fs::remove(dir / name);

  for (const char* closing : {">&- 2>&-", "<&- >&- 2>&-", "2>&-"}) {
    SCOPED_TRACE(closing);
    // Only the program's streams are closed: `echo` still has the shell's own output, which
    // carries the status back. It must be 0 even where the warnings had nowhere to go.
    const auto run = shell(dir, "\"$A\" import f1.ans f2.ans f3.ans " + std::string(closing) + "; echo $?");
    EXPECT_EQ(run.output, "0\n");
    EXPECT_EQ(TempDir::read(dir / "f1.bsv"), expected[0]);
    EXPECT_EQ(TempDir::read(dir / "f2.bsv"), expected[1]);
    EXPECT_EQ(TempDir::read(dir / "f3.bsv"), expected[2]);
    shell(dir, "\"$A\" export f1.bsv --to bin -o closed.bin >&- 2>&-");
    EXPECT_EQ(TempDir::read(dir / "closed.bin"), TempDir::read(dir / "open.bin")) << "the SAUCE stays at the end";
    EXPECT_TRUE(testing::temporaryFilesIn(dir.path()).empty());
  }
}

TEST(ArtHostileRun, AReaderThatGoesAwayEndsTheBatchCleanlyAndAFileSizeLimitFailsEachFile) {
  TempDir dir;
  // More warnings than a pipe holds: the batch writes on after the reader is gone.
  constexpr int kFiles = 2000;
  for (int i = 0; i < kFiles; ++i) dir.write("f" + std::to_string(i) + ".ans", warnedAnsi('a'));
  // The status goes to a file because the group's output is the pipe itself. `head` leaves after
  // one line; a program killed by SIGPIPE would put 141 there, 128 + 13, instead of 1.
  const auto piped = shell(dir, "{ \"$A\" import f*.ans 2>&1; echo $? > status; } | head -n 1 >/dev/null");
  EXPECT_EQ(TempDir::read(dir / "status"), "1\n") << "a failure, not death by SIGPIPE";
  EXPECT_TRUE(testing::temporaryFilesIn(dir.path()).empty());
  const std::string complete = runArt({"import", "f0.ans", "-o", "-"}, dir.path()).output;
  ASSERT_EQ(complete.size(), 4007u);
  int written = 0;
  // How many images are written before the pipe breaks is left open, but each one that exists must
  // be whole. A count of 2000 would mean that the batch ran on with no one to read its warnings.
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    if (entry.path().extension() != ".bsv") continue;
    ++written;
    EXPECT_EQ(TempDir::read(entry.path()), complete) << entry.path();
  }
  EXPECT_LT(written, kFiles) << "the batch ended when its standard error went";

  TempDir limited;
  limited.write("a.ans", "a");
  limited.write("b.ans", "b");
  limited.write("b.bsv", "old b");
  // Two blocks are 1024 bytes at 512 a block, too few for an image of 4007. Passing the limit
  // raises SIGXFSZ, which kills a process by default; the messages below need the write to fail
  // instead and the batch to go on to b.ans.
  const auto run = shell(limited, "ulimit -f 2; \"$A\" import a.ans b.ans; echo $?");
  EXPECT_EQ(run.output, "1\n");
  EXPECT_EQ(run.errors,
            "quarnel-art: a.ans: cannot write a.bsv: File too large\n"
            "quarnel-art: b.ans: cannot write b.bsv: File too large\n"
            "quarnel-art: 2 files: 0 done, 0 with warnings, 2 failed\n");
  // The exact list shows that neither a partial a.bsv nor a temporary file stayed, and the old
  // b.bsv must survive its failed replacement.
  EXPECT_EQ(filesIn(limited.path()), (std::vector<std::string>{"a.ans", "b.ans", "b.bsv"}));
  EXPECT_EQ(TempDir::read(limited / "b.bsv"), "old b");
}

TEST(ArtHostileRun, NamesAndSauceFieldsReachTheTerminalEscaped) {
  TempDir dir;
  const std::string name = "a\x1b]0;owned\x07\nquarnel-art: fake\xff\t.ans";
  Sauce sauce;
  sauce.title = "T\x1b[2J\r";
  sauce.author = "A\x7f";
  sauce.group = "G\x9b";
  sauce.fontName = "IBM VGA\x1b";
  sauce.comments = {"line\nbreak"};
  sauce.dataType = 1;
  sauce.fileType = 1;
  sauce.tInfo[0] = 80;
  dir.write(name, "art" + sauceTrailer(sauce));
  const std::string shown = "a\\e]0;owned\\a\\nquarnel-art: fake\\xff\\t.ans";

  const auto info = runArt({"info", name}, dir.path());
  EXPECT_EQ(actingBytes(info.output), "") << info.output;
  for (const std::string& line : {shown + ":\n", std::string("  SAUCE title: \"T\\e[2J\\r\"\n"),
                                  std::string("  SAUCE font: \"IBM VGA\\e\"\n"),
                                  std::string("    \"line\\nbreak\"\n")})
    EXPECT_NE(info.output.find(line), std::string::npos) << line << " in\n" << info.output;

  // Hostile text comes in by three ways: names that exist, names that do not, and the value of an
  // option.
  const std::vector<std::vector<std::string>> calls = {
      {"import", name, "missing\x1b[31m.ans", "-o", "out/"},
      {"show", name, name},
      {"check", name},
      {"render", "--row", "\x1b[7m", name},
      {"info", name, "\x1b]2;x\x07.ans"},
  };
  for (const auto& call : calls) {
    SCOPED_TRACE(call[0]);
    const auto result = runArt(call, dir.path());
    EXPECT_EQ(actingBytes(result.errors), "") << result.errors;
    // The output of show is not held to this, as it carries the picture as well as the names; its
    // headings are checked after the loop.
    if (call[0] != "show") {
      EXPECT_EQ(actingBytes(result.output), "") << result.output;
    }
    // No name forges a line of its own.
    for (const std::string* stream : {&result.errors, &result.output})
      EXPECT_FALSE(stream->starts_with("quarnel-art: fake") ||
                   stream->find("\nquarnel-art: fake") != std::string::npos)
          << *stream;
  }
  const auto shownNames = runArt({"show", name, name}, dir.path());
  EXPECT_NE(shownNames.output.find(shown + ":\n"), std::string::npos) << shownNames.output;
  const auto missing = runArt({"import", "missing\x1b[31m.ans"}, dir.path());
  EXPECT_EQ(missing.errors, "quarnel-art: missing\\e[31m.ans: cannot open: No such file or directory\n");
}

// Starts quarnel-art in `dir` with its output streams on /dev/null.
pid_t startArt(const TempDir& dir, const std::vector<std::string>& arguments) {
  // `argv` points into these strings, so they must stay in place until execv takes over. Where a
  // step fails, the child leaves by _exit and not exit, so that it runs none of the test program's
  // exit handlers.
  std::vector<std::string> all = {QUARNEL_ART_BINARY};
  all.insert(all.end(), arguments.begin(), arguments.end());
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
    std::FILE* nothing = std::freopen("/dev/null", "w", stdout);
    if (nothing == nullptr || ::dup2(STDOUT_FILENO, STDERR_FILENO) < 0) ::_exit(127);
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return child;
}

TEST(ArtHostileRun, ATerminationSignalEndsALongBatchAtOnceWithNothingLeft) {
  TempDir dir;
  // Each picture takes a few milliseconds: the whole batch takes seconds.
  constexpr int kFiles = 2000;
  for (int i = 0; i < kFiles; ++i) dir.write("f" + std::to_string(i) + ".ans", "\x1b[31mpicture");
  const std::string complete = runArt({"render", "f0.ans", "-o", "-"}, dir.path()).output;
  fs::create_directory(dir / "out");
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    // Leftovers from the signal before would end the wait for the first outputs at once.
    for (const auto& entry : fs::directory_iterator(dir / "out")) fs::remove(entry.path());
    std::vector<std::string> arguments = {"render", "-o", "out"};
    for (int i = 0; i < kFiles; ++i) arguments.push_back("f" + std::to_string(i) + ".ans");
    const pid_t child = startArt(dir, arguments);
    // kill with -1 signals every process the user may signal, so a failed fork has to stop the
    // test here.
    ASSERT_GT(child, 0);
    // Under way: the first outputs are staged.
    const auto started = std::chrono::steady_clock::now();
    while (filesIn(dir / "out").size() < 3 && std::chrono::steady_clock::now() - started < 10s)
      std::this_thread::sleep_for(1ms);
    ::kill(child, signal);
    const auto sent = std::chrono::steady_clock::now();
    int status = 0;
    // WNOHANG keeps the wait from blocking, so a batch that ignores the signal is given up after
    // 20 seconds instead of hanging the test.
    while (::waitpid(child, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() - sent < 20s)
      std::this_thread::sleep_for(1ms);
    const auto took = std::chrono::steady_clock::now() - sent;
    // Well within what finishing the files after the signal would take.
    EXPECT_LT(took, 1000ms);
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    // Once the loop has reaped the child, the second waitpid fails and leaves `status` alone. If
    // the loop gave up, SIGKILL is what it records and this check fails. An ordinary exit fails it
    // too, whatever its code: the signal itself must be the cause of death.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_TRUE(testing::temporaryFilesIn(dir / "out").empty());
    for (const auto& entry : fs::directory_iterator(dir / "out")) EXPECT_EQ(TempDir::read(entry.path()), complete);
  }
}

TEST(ArtHostileRun, EachReasonNamesWhatHappened) {
  TempDir dir;
  dir.write("a.ans", "a");
  const auto limited = shell(dir, "ulimit -f 2; \"$A\" import a.ans");
  EXPECT_EQ(limited.errors, "quarnel-art: a.ans: cannot write a.bsv: File too large\n");

  // Standard output is a pipe here.
  const auto pipe = runArt({"import", "a.ans", "-o", "/dev/stdout"}, dir.path());
  EXPECT_NE(pipe.exitStatus, 0);
  EXPECT_EQ(pipe.errors,
            "quarnel-art: -o /dev/stdout is a pipe, not a file or a folder; -o - writes to standard output\n");

  // The largest file read, of plain glyphs, is a picture at every width.
  dir.write("largest.ans", std::string(kMaxArtFileBytes, 'x'));
  // 16 MiB is 16777216 glyphs. At 4095 columns they fill 4097 rows and leave one glyph for the
  // next, and that must still be read as a picture.
  const auto largest = runArt({"import", "largest.ans"}, dir.path());
  EXPECT_EQ(largest.exitStatus, 0) << largest.errors;
  const auto widest = runArt({"import", "largest.ans", "--width", "4095", "-o", "w.bsv"}, dir.path());
  EXPECT_EQ(widest.exitStatus, 0) << widest.errors;
  dir.write("larger.ans", std::string(kMaxArtFileBytes + 1, 'x'));
  const auto larger = runArt({"import", "larger.ans"}, dir.path());
  EXPECT_EQ(larger.errors, "quarnel-art: larger.ans: larger than 16 MiB, more than any art file\n");
}

}  // namespace
}  // namespace quarnel
