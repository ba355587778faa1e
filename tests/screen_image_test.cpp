// The image loader: where the data of a screen image file lands, what stays
// untouched, and how short, missing or unusual files fail.
#include "files/screen_image.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/run_error.h"
#include "support/screen_files.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using testing::ScopedCurrentDir;
using testing::TempDir;
using testing::knownScreen;

ByteString header(int segment, int offset, int length, char marker = '\xFD') {
  return testing::imageHeader(segment, offset, length, marker);
}

// Data bytes that differ from a blank screen and from each other's neighbours.
ByteString pattern(int length, int seed = 0) {
  ByteString bytes;
  // The values run from 1 to 251 and repeat only after 251 bytes, which does not divide a row of
  // 160, so data landing a few bytes or a row off does not match.
  for (int i = 0; i < length; ++i) bytes.push_back(static_cast<char>((i * 7 + seed) % 251 + 1));
  return bytes;
}

class ImageLoader : public ::testing::Test {
 protected:
  ImageLoader() : here_(dir_.path()), screen_(knownScreen()) {}

  // Loads `name` and returns the error raised, if any.
  std::optional<ErrorCode> load(const ByteString& name) { return testing::loadError(screen_, name); }

  // The screen that the known screen becomes with `data` written from `at`.
  static TextScreen withBytes(int at, const ByteString& data) { return testing::knownScreenWith(at, data); }

  // The folder must be declared before `here_`, which is built from its path, and is destroyed
  // after it. The tests then use bare names, found in the current directory.
  TempDir dir_;
  ScopedCurrentDir here_;
  TextScreen screen_;
};

TEST_F(ImageLoader, FullScreenImageFillsTheScreen) {
  const ByteString data = pattern(kScreenBytes);
  // The header is spelled out here instead of built by header(), which pins its layout: a marker,
  // then segment B800, offset 0 and length 0FA0 (4000), each with the low byte first.
  dir_.write("full.bsv", ByteString("\xFD\x00\xB8\x00\x00\xA0\x0F", 7) + data);
  EXPECT_EQ(load("full.bsv"), std::nullopt);
  EXPECT_EQ(screen_, withBytes(0, data));
}

TEST_F(ImageLoader, WhereTheDataLands) {
  struct Case {
    const char* label;
    int segment, offset, length;
    int landsAt;        // screen offset of the first data byte that lands
    int firstLanding;   // index of that data byte
    int landing;        // how many land
  };
  // The address is segment * 16 + offset, and the screen covers 4000 bytes from 0xB8000. Thus
  // B7FF:0006 is 0xB7FF6, ten bytes too early: data bytes 0 to 9 are dropped and byte 10 lands at
  // offset 0. FFFF:FFFF is 0x10FFEF, beyond the screen, and must not wrap round to a low address.
  const Case cases[] = {
      {"second row only", 0xB800, 160, 160, 160, 0, 160},
      {"length 0 changes nothing", 0xB800, 0, 0, 0, 0, 0},
      {"same address through another segment", 0xB000, 0x8000 + 320, 10, 320, 0, 10},
      {"runs past the end of the screen", 0xB800, 3990, 100, 3990, 0, 10},
      {"a 4096-byte image keeps its first 4000", 0xB800, 0, 4096, 0, 0, 4000},
      {"starts before the screen", 0xB7FF, 6, 100, 0, 10, 90},
      {"ends before the screen", 0xB000, 0, 1000, 0, 0, 0},
      {"starts after the screen", 0xB800, 4000, 500, 0, 0, 0},
      {"highest address of all", 0xFFFF, 0xFFFF, 300, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const ByteString data = pattern(c.length, c.segment + c.offset);
    dir_.write("image.bsv", header(c.segment, c.offset, c.length) + data);
    // Each case starts from the known screen, or bytes of the case before would still stand there.
    screen_ = knownScreen();
    EXPECT_EQ(load("image.bsv"), std::nullopt) << c.label;
    EXPECT_EQ(screen_, withBytes(c.landsAt, data.substr(c.firstLanding, c.landing))) << c.label;
  }
}

TEST_F(ImageLoader, MarkerByteIsNotLookedAt) {
  const ByteString data = pattern(300);
  for (char marker : {'\xFD', '\x00', 'A', '\xFE'}) {
    dir_.write("image.bsv", header(0xB800, 800, 300, marker) + data);
    screen_ = knownScreen();
    EXPECT_EQ(load("image.bsv"), std::nullopt) << int(marker);
    EXPECT_EQ(screen_, withBytes(800, data)) << int(marker);
  }
}

TEST_F(ImageLoader, BytesAfterTheDataAreIgnored) {
  const ByteString data = pattern(160);
  // The length in the header decides how much is read, not the size of the file.
  dir_.write("image.bsv", header(0xB800, 0, 160) + data + ByteString(100000, '\x55'));
  EXPECT_EQ(load("image.bsv"), std::nullopt);
  EXPECT_EQ(screen_, withBytes(0, data));
}

TEST_F(ImageLoader, ShortHeaderLeavesTheScreenAlone) {
  const ByteString full = header(0xB800, 0, 4000);
  // Sizes 0 to 6 are all the ways to fall short of the seven header bytes; an empty file is one of
  // them.
  for (std::size_t size = 0; size < 7; ++size) {
    dir_.write("short.bsv", full.substr(0, size));
    EXPECT_EQ(load("short.bsv"), err::BadFileMode) << size << " bytes";
    EXPECT_EQ(screen_, knownScreen()) << size << " bytes";
  }
}

TEST_F(ImageLoader, ShortDataKeepsTheBytesRead) {
  struct Case {
    const char* label;
    int segment, offset, length, present;
    int landsAt, firstLanding, landing;
  };
  // The error depends on the length promised, not on what shows: from 3900 only 100 bytes fit and
  // all are there, yet 700 of the 1000 are missing. B7F0:0000 lies 256 bytes before the screen, so
  // its 100 bytes change nothing.
  const Case cases[] = {
      {"half of a full screen", 0xB800, 0, 4000, 2000, 0, 0, 2000},
      {"header only", 0xB800, 0, 4000, 0, 0, 0, 0},
      {"all that lands is there, the rest is not", 0xB800, 3900, 1000, 300, 3900, 0, 100},
      {"short before the screen", 0xB7F0, 0, 1000, 100, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const ByteString data = pattern(c.length);
    dir_.write("short.bsv", header(c.segment, c.offset, c.length) + data.substr(0, c.present));
    screen_ = knownScreen();
    EXPECT_EQ(load("short.bsv"), err::BadFileMode) << c.label;
    EXPECT_EQ(screen_, withBytes(c.landsAt, data.substr(c.firstLanding, c.landing))) << c.label;
  }
}

TEST_F(ImageLoader, NamesAreFoundWithoutRegardToCase) {
  const ByteString data = pattern(20);
  // The file is stored in lower case and asked for in upper case.
  dir_.write("intro.scr", header(0xB800, 0, 20) + data);
  EXPECT_EQ(load("INTRO.SCR"), std::nullopt);
  EXPECT_EQ(screen_, withBytes(0, data));
}

TEST_F(ImageLoader, FilesThatCannotBeLoaded) {
  dir_.write("plain.bsv", header(0xB800, 0, 0));
  fs::create_directory(dir_ / "folder.bsv");
  // Nobody ever writes to this FIFO, so a loader that opened it in the ordinary blocking way would
  // hang the test.
  ASSERT_EQ(::mkfifo((dir_ / "pipe.bsv").c_str(), 0600), 0);
  struct Case {
    const char* label;
    ByteString name;
    ErrorCode expected;
  };
  const Case cases[] = {
      {"missing file", "missing.bsv", err::FileNotFound},
      {"missing directory", "nowhere/x.bsv", err::PathNotFound},
      {"a file where a directory should be", "plain.bsv/x.bsv", err::PathNotFound},
      {"a directory", "folder.bsv", err::PathFileAccessError},
      {"a name ending in a separator", "folder.bsv/", err::PathFileAccessError},
      {"a FIFO is refused, not waited for", "pipe.bsv", err::PathFileAccessError},
      {"a device", "/dev/null", err::PathFileAccessError},
      {"a device name", "LPT1:X", err::IllegalFunctionCall},
      {"a device name in lower case", "scrn:", err::IllegalFunctionCall},
      {"a part beginning with a dot", ".bsv", err::BadFileName},
      {"an empty name", "", err::BadFileNameOrNumber},
      {"a wildcard", "*.bsv", err::BadFileName},
      {"a drive letter", "C:INTRO.SCR", err::DeviceUnavailable},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(load(c.name), c.expected) << c.label;
    // The screen is not reset between cases, so each failure must leave it whole.
    EXPECT_EQ(screen_, knownScreen()) << c.label;
  }
}

TEST_F(ImageLoader, FileIsClosedOnEveryWayOut) {
  auto openFiles = [] {
    // Listing the folder opens a descriptor of its own, but it is counted both before and after,
    // so the comparison holds.
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
  };
  dir_.write("short.bsv", header(0xB800, 0, 4000) + "abc");
  dir_.write("tiny.bsv", "\xFD");
  dir_.write("good.bsv", header(0xB800, 0, 2) + "ab");
  fs::create_directory(dir_ / "folder.bsv");
  const auto before = openFiles();
  // The four names end in short data, a short header, success and a refused directory.
  for (const char* name : {"short.bsv", "tiny.bsv", "good.bsv", "folder.bsv"}) load(name);
  EXPECT_EQ(openFiles(), before);
}

TEST_F(ImageLoader, UnreadableFileIsAnAccessError) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may read any file";
  // The header is complete and promises no data, so only the permissions can make the load fail.
  dir_.write("locked.bsv", header(0xB800, 0, 0));
  fs::permissions(dir_ / "locked.bsv", fs::perms::none);
  EXPECT_EQ(load("locked.bsv"), err::PathFileAccessError);
}

}  // namespace
}  // namespace quarnel
