// Hostile input from outside: image headers that point anywhere, files that
// are no plain files or are huge, and names built to escape, to truncate or
// to reach the terminal raw. Each case says the error or the screen it
// must give; none may crash, hang or touch memory outside the screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/run_error.h"
#include "screen/cp437.h"
#include "files/file_name.h"
#include "files/screen_image.h"
#include "screen/terminal/key_decoder.h"
#include "support/pty_terminal.h"
#include "support/screen_files.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using testing::PtyOptions;
using testing::PtyTerminal;
using testing::ScopedCurrentDir;
using testing::TempDir;
using testing::knownScreen;
using testing::knownScreenWith;

ByteString header(int segment, int offset, int length) { return testing::imageHeader(segment, offset, length); }

ByteString data(int length) {
  ByteString bytes;
  for (int i = 0; i < length; ++i) bytes.push_back(static_cast<char>((i * 11 + 5) % 253 + 1));
  return bytes;
}

class HostileInput : public ::testing::Test {
 protected:
  HostileInput() : here_(dir_.path()), screen_(knownScreen()) {}

  std::optional<ErrorCode> load(const ByteString& name) { return testing::loadError(screen_, name); }

  TempDir dir_;
  ScopedCurrentDir here_;
  TextScreen screen_;
};

// Headers that point before, across, past or far away from the screen: only
// the bytes whose address lies in the screen land, the rest are dropped.
TEST_F(HostileInput, HeadersThatPointAnywhere) {
  struct Case {
    const char* label;
    ByteString file;
    std::optional<ErrorCode> expected;
    TextScreen screen;
  };
  const ByteString six = data(6000);
  const Case cases[] = {
      {"16 bytes before the screen, 16 in it", header(0xB7FF, 0, 32) + data(32), std::nullopt,
       knownScreenWith(0, data(32).substr(16))},
      {"across the end of the screen", header(0xB800, 3990, 20) + data(20), std::nullopt,
       knownScreenWith(3990, data(10))},
      {"a screen and a half", header(0xB800, 0, 6000) + six, std::nullopt, knownScreenWith(0, six.substr(0, 4000))},
      {"the same address by another segment", header(0xB000, 0x8000, 10) + data(10), std::nullopt,
       knownScreenWith(0, data(10))},
      {"address zero", header(0, 0, 100) + data(100), std::nullopt, knownScreen()},
      {"the highest address, the longest data", header(0xFFFF, 0xFFFF, 0xFFFF) + data(0xFFFF), std::nullopt,
       knownScreen()},
      {"just past the screen", header(0xB800, 4000, 8) + data(8), std::nullopt, knownScreen()},
      {"the longest data announced, little present", header(0xB800, 0, 0xFFFF) + data(100),
       err::BadFileMode, knownScreenWith(0, data(100))},
      {"a header of all 0xFF and nothing else", ByteString(7, '\xFF'), err::BadFileMode, knownScreen()},
      {"six bytes", ByteString(6, '\xFD'), err::BadFileMode, knownScreen()},
  };
  for (const auto& c : cases) {
    screen_ = knownScreen();
    dir_.write("image.bsv", c.file);
    EXPECT_EQ(load("image.bsv"), c.expected) << c.label;
    EXPECT_TRUE(screen_ == c.screen) << c.label;
  }
}

// A file that reads for ever, never ends or is far bigger than any image:
// the loader reads the header's data length at most, or refuses the file.
TEST_F(HostileInput, FilesThatAreNoPlainImages) {
  const ByteString image = header(0xB800, 0, 4000) + data(4000);
  {
    const int fd = ::open((dir_ / "huge.bsv").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, image.data(), image.size()), static_cast<ssize_t>(image.size()));
    // A terabyte, all of it a hole; smaller where the file system caps the size.
    bool grown = false;
    for (const int bits : {40, 36, 32}) grown = grown || ::ftruncate(fd, off_t{1} << bits) == 0;
    ASSERT_TRUE(grown);
    ::close(fd);
  }
  ASSERT_EQ(::mkfifo((dir_ / "fed.bsv").c_str(), 0600), 0);
  // A writer holds the FIFO open with a whole image waiting in it.
  const int writer = ::open((dir_ / "fed.bsv").c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  ASSERT_GT(::write(writer, image.data(), 512), 0);
  fs::create_symlink("/dev/zero", dir_ / "zero.bsv");
  fs::create_symlink("/dev/urandom", dir_ / "random.bsv");
  fs::create_symlink("loop.bsv", dir_ / "loop.bsv");
  fs::create_symlink("nowhere.bsv", dir_ / "dangling.bsv");
  fs::create_directory(dir_ / "room");
  fs::create_symlink("room", dir_ / "room.bsv");

  struct Case {
    const char* label;
    ByteString name;
    std::optional<ErrorCode> expected;
    TextScreen screen;
  };
  const Case cases[] = {
      {"a file of gigabytes with an image at its start", "huge.bsv", std::nullopt, knownScreenWith(0, data(4000))},
      {"a FIFO with an image waiting in it", "fed.bsv", err::PathFileAccessError, knownScreen()},
      {"a link to an endless device of zeros", "zero.bsv", err::PathFileAccessError, knownScreen()},
      {"a link to an endless device of noise", "random.bsv", err::PathFileAccessError, knownScreen()},
      {"a link to itself", "loop.bsv", err::FileNotFound, knownScreen()},
      {"a link to nothing", "dangling.bsv", err::FileNotFound, knownScreen()},
      {"a link to a directory", "room.bsv", err::PathFileAccessError, knownScreen()},
      {"the terminal device", "/dev/tty", err::PathFileAccessError, knownScreen()},
  };
  for (const auto& c : cases) {
    screen_ = knownScreen();
    const auto got = load(c.name);
    // Without a controlling terminal /dev/tty cannot even be opened.
    if (c.name == "/dev/tty" && got == err::FileNotFound) continue;
    EXPECT_EQ(got, c.expected) << c.label;
    EXPECT_TRUE(screen_ == c.screen) << c.label;
  }
  ::close(writer);
}

// Names made to cut a path short, to climb out, to carry terminal codes or
// to overflow a buffer. Each is refused with its error before any file is
// opened, or names exactly the file it spells.
TEST_F(HostileInput, NamesThatTryToMisleadTheLoader) {
  dir_.write("image.bsv", header(0xB800, 0, 4) + "LOAD");
  dir_.write("caf\xC3\xA9.bsv", header(0xB800, 0, 4) + "CAFE");
  dir_.write("\xFF\xFE.bsv", header(0xB800, 0, 4) + "RAWB");
  struct Case {
    const char* label;
    ByteString name;
    std::optional<ErrorCode> expected;
    ByteString landed;  // the bytes that must be at the screen's start
  };
  const std::string above = [] {
    std::string climb;
    for (const char c : fs::current_path().string())
      if (c == '/') climb += "../";
    return climb + "../image.bsv";
  }();
  std::string deep;
  while (deep.size() < 4200) deep += "a/";
  const Case cases[] = {
      {"a NUL byte that would cut the name to image.bsv", ByteString("image.bsv\0.txt", 14), err::BadFileName, ""},
      {"a name that is only a NUL byte", ByteString(1, '\0'), err::BadFileName, ""},
      {"a terminal clear-screen sequence", "\x1B[2J.bsv", err::BadFileName, ""},
      {"a title-setting sequence", "\x1B]0;owned\x07.bsv", err::BadFileName, ""},
      {"a line feed", "image\n.bsv", err::BadFileName, ""},
      {"a carriage return over the name", "evil\rimage.bsv", err::BadFileName, ""},
      {"a name longer than any file system takes", ByteString(300, 'n') + ".bsv", err::BadFileName, ""},
      {"a path longer than the system takes", deep + "x.bsv", err::BadFileName, ""},
      {"a climb above the root", above, err::BadFileName, ""},
      {"the root's parent", "/..", err::BadFileName, ""},
      {"a device name with a path behind it", "lpt1:../../etc/passwd", err::IllegalFunctionCall, ""},
      {"a drive letter with a path", "c:/etc/passwd", err::DeviceUnavailable, ""},
      {"a network path", R"(\\server\share\image.bsv)", err::PathNotFound, ""},
      {"dot steps that come back here", "./room/../image.bsv", std::nullopt, "LOAD"},
      {"a code page 437 name for a UTF-8 file", "CAF\x82.BSV", std::nullopt, "CAFE"},
      {"bytes that are no UTF-8, as on disk", "\xFF\xFE.bsv", std::nullopt, "RAWB"},
  };
  fs::create_directory(dir_ / "room");
  for (const auto& c : cases) {
    screen_ = knownScreen();
    EXPECT_EQ(load(c.name), c.expected) << c.label;
    EXPECT_TRUE(screen_ == knownScreenWith(0, c.landed)) << c.label;
  }
}

// The same names for a file to be written: refused, or kept inside the
// folder they spell, and nothing is created by the check.
TEST_F(HostileInput, NamesThatTryToMisleadTheOutput) {
  struct Case {
    const char* label;
    ByteString name;
    std::optional<ErrorCode> expected;
  };
  const Case cases[] = {
      {"a NUL byte", ByteString("board.brd\0/etc/passwd", 21), err::BadFileName},
      {"an escape sequence", "\x1B[31mred.brd", err::BadFileName},
      {"a device name", "PIPE:board.brd", err::DeviceUnavailable},
      {"a wildcard", "board?.brd", err::BadFileName},
      {"a second dot", "board.brd.sh", err::BadFileName},
      {"the root's parent", "/../board.brd", err::BadFileName},
      {"an ordinary name", "board.brd", std::nullopt},
  };
  for (const auto& c : cases) {
    std::optional<ErrorCode> got;
    std::string path;
    try {
      path = checkFileName(c.name, NameUse::Output);
    } catch (const RunError& error) {
      got = error.code();
    }
    EXPECT_EQ(got, c.expected) << c.label;
    if (!got) {
      EXPECT_EQ(fs::path(path).parent_path(), fs::current_path()) << c.label;
    }
  }
  EXPECT_TRUE(fs::is_empty(dir_.path()));
}

// A paste or a held key can bring a long run of Esc bytes in one read: each
// is an Esc key, decoded without the run nesting ever deeper.
TEST(HostileKeys, AMegabyteOfEscBytesIsThatManyEscKeys) {
  constexpr std::size_t kCount = 1 << 20;
  KeyDecoder decoder;
  const KeyDecoder::TimePoint start{};
  decoder.feed(std::string(kCount, '\x1B'), start);
  std::size_t escapes = 0;
  std::size_t others = 0;
  for (const auto now : {start, start + KeyDecoder::kEscapeWait}) {
    while (const auto key = decoder.take(now)) ++(*key == Key::character(27) ? escapes : others);
  }
  EXPECT_EQ(escapes, kCount);
  EXPECT_EQ(others, 0U);
  EXPECT_EQ(decoder.pendingWait(start + KeyDecoder::kEscapeWait), std::nullopt);
}

// On a real terminal, names in the listing that hold escape sequences, line
// ends or bytes that are no UTF-8 show as glyphs; the terminal never gets
// them as codes, so the screen is neither cleared nor recoloured.
TEST(HostileListing, NamesReachTheTerminalAsGlyphsOnly) {
  TempDir dir;
  fs::copy_file(std::string(QUARNEL_SOURCE_DIR) + "/examples/INTRO.SCR", dir / "INTRO.SCR");
  dir.write("A\x1B[2JB.bsv", "");
  dir.write("C\x1B]0;T\x07.bsv", "");
  dir.write("\xFE\xB0.bsv", "");
  PtyOptions options;
  options.program = QUARNEL_BINARY;
  options.workingDir = dir.path();
  PtyTerminal term(options);
  ASSERT_TRUE(term.waitForText("Q U A R N E L")) << term.screenText();
  term.send("q");
  ASSERT_TRUE(term.waitForText("Enter file name:")) << term.screenText();
  term.settle();
  const std::string screen = term.screenText();
  std::string escape;
  cp437::appendUtf8(escape, cp437::toUnicode(27));
  std::string block;
  cp437::appendUtf8(block, cp437::toUnicode(0xFE));
  cp437::appendUtf8(block, cp437::toUnicode(0xB0));
  EXPECT_NE(screen.find("A" + escape + "[2JB"), std::string::npos) << screen;
  EXPECT_NE(screen.find("C" + escape + "]0;T"), std::string::npos) << screen;
  EXPECT_NE(screen.find(block), std::string::npos) << screen;
  EXPECT_EQ(term.output().find("\x1B[2JB"), std::string::npos);
  EXPECT_EQ(term.output().find("\x1B]0;T"), std::string::npos);
  EXPECT_EQ(term.output().find("\xFE\xB0"), std::string::npos);
  term.send("\x03");
}

}  // namespace
}  // namespace quarnel
