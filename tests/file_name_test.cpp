// The file name check: refused names with their error numbers, and which
// file on disk a name stands for.
#include "files/file_name.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/run_error.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using testing::ScopedCurrentDir;
using testing::TempDir;

// The error that checking `name` raises, or nothing when it passes.
std::optional<ErrorCode> errorOf(const ByteString& name, NameUse use) {
  // A refusal arrives as a RunError, and only its code is kept. Any other exception passes through
  // and fails the test that called.
  try {
    checkName(name, use);
  } catch (const RunError& error) {
    return error.code();
  }
  return std::nullopt;
}

class FileNameCheck : public ::testing::Test {
 protected:
  // The canonical form has symbolic links resolved, so paths built from root_ can be compared as
  // text with those that start from the current directory. here_ then makes this folder the
  // current one, on which the relative names in the tests rely.
  FileNameCheck() : root_(fs::canonical(dir_.path())), here_(root_) {}
  // The path that `name` inside the temporary folder has.
  std::string inDir(const std::string& name) const { return (root_ / name).string(); }

  // The order of these three matters: each is built from the one before, and here_ is destroyed
  // before dir_, so the change of directory ends before the folder object does.
  TempDir dir_;
  fs::path root_;
  ScopedCurrentDir here_;
};

struct ErrorCase {
  const char* label;
  ByteString name;
  NameUse use;
  std::optional<ErrorCode> expected;
};

TEST_F(FileNameCheck, RefusedNamesGiveTheirErrors) {
  using enum NameUse;
  // Some cases fix the order of the checks: "C:<>" is refused for its drive letter before its bad
  // bytes are seen. Others show that the use decides: a device name is an illegal call for Loader,
  // an unavailable device for Output and just a bad name for Listing. A wildcard passes in a
  // directory part but not in the last part for Loader or Output. The zero byte needs an explicit
  // length, or the string would end at it.
  const ErrorCase cases[] = {
      {"empty name for the loader", "", Loader, err::BadFileNameOrNumber},
      {"empty name for output", "", Output, err::BadFileNameOrNumber},
      {"empty pattern lists everything", "", Listing, std::nullopt},
      {"device name for the loader", "LPT1:X", Loader, err::IllegalFunctionCall},
      {"device name in lower case", "scrn:", Loader, err::IllegalFunctionCall},
      {"device name for output", "com2:out", Output, err::DeviceUnavailable},
      {"device name for the listing is just a colon", "PIPE:", Listing, err::BadFileName},
      {"device name without colon is a file", "LPT1.BSV", Loader, std::nullopt},
      {"unknown device is a bad colon", "LPT4:", Loader, err::BadFileName},
      {"empty name checked before device", "", Loader, err::BadFileNameOrNumber},
      {"drive letter", "C:X.BSV", Loader, err::DeviceUnavailable},
      {"drive letter alone", "a:", Output, err::DeviceUnavailable},
      {"drive letter in a pattern", "B:*.BSV", Listing, err::DeviceUnavailable},
      {"drive letter before bad bytes", "C:<>", Loader, err::DeviceUnavailable},
      {"name that is only an extension", ".bsv", Loader, err::BadFileName},
      {"part beginning with dots", "..x/a.bsv", Loader, err::BadFileName},
      {"hidden pattern", ".*", Listing, err::BadFileName},
      {"second dot", "level1.bsv.bak", Loader, err::BadFileName},
      {"second dot in a directory part", "a.b.c/x", Output, err::BadFileName},
      {"one dot in a directory part", "a.b/x", Output, std::nullopt},
      {"above the root", "/../x.bsv", Loader, err::BadFileName},
      {"above the root with backslashes", "\\..\\x.bsv", Output, err::BadFileName},
      {"above the root from a listing", "/..", Listing, err::BadFileName},
      {"dot steps inside the root", "/./x/../y", Output, std::nullopt},
      {"control byte", "a\x01.bsv", Loader, err::BadFileName},
      {"byte 31", "a\x1F", Output, err::BadFileName},
      {"zero byte", ByteString("a\0b", 3), Loader, err::BadFileName},
      {"byte 127 is allowed", "a\x7F.bsv", Loader, std::nullopt},
      {"code page byte is allowed", "caf\x82.bsv", Loader, std::nullopt},
      {"wildcard star for the loader", "*.bsv", Loader, err::BadFileName},
      {"wildcard question for output", "a?.brd", Output, err::BadFileName},
      {"wildcards for the listing", "*.BSV", Listing, std::nullopt},
      {"wildcard in a directory part", "d*r/x.bsv", Loader, std::nullopt},
      {"bad byte in a directory part", "a+b/x.bsv", Listing, err::BadFileName},
      {"name ending in a separator", "sub/", Loader, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf(c.name, c.use), c.expected) << c.label;
}

TEST_F(FileNameCheck, EveryRefusedByteGivesBadFileName) {
  for (char byte : std::string("\"+,:;<=>[]|")) {
    // The byte comes third, after two letters. A colon in second place would make a drive letter
    // and give DeviceUnavailable instead.
    const ByteString name = ByteString("ab") + byte + "c.bsv";
    EXPECT_EQ(errorOf(name, NameUse::Loader), err::BadFileName) << name;
    // The same byte is refused behind a directory part too, and in a listing, where wildcards
    // would be allowed.
    EXPECT_EQ(errorOf("x/" + name, NameUse::Listing), err::BadFileName) << name;
  }
}

TEST_F(FileNameCheck, PathsLongerThanTheSystemAllowsAreBadNames) {
  // 255 bytes is the longest single name that Linux file systems commonly take, so this pair tests
  // both sides of the limit. The next case reaches 256 with only 128 typed bytes.
  EXPECT_EQ(errorOf(ByteString(255, 'a'), NameUse::Output), std::nullopt);
  EXPECT_EQ(errorOf(ByteString(256, 'a'), NameUse::Output), err::BadFileName);
  // Each byte 130 takes two bytes in the system's name.
  EXPECT_EQ(errorOf(ByteString(128, '\x82'), NameUse::Loader), err::BadFileName);
  ByteString deep;
  // Each part stays within the limit for a single name, but 20 times 251 bytes makes 5020, more
  // than the 4096 that Linux allows for a whole path.
  for (int i = 0; i < 20; ++i) deep += ByteString(250, 'd') + "/";
  EXPECT_EQ(errorOf(deep + "x.bsv", NameUse::Loader), err::BadFileName);
  EXPECT_EQ(errorOf(deep, NameUse::Listing), err::BadFileName);
}

TEST_F(FileNameCheck, DotDotAboveTheRootOfARelativeName) {
  ByteString up;
  // One ".." for each part of the folder's path below the root.
  const auto depth = std::distance(root_.begin(), root_.end()) - 1;
  // Iterating over an absolute path gives the root as its first element, hence the 1 taken off: a
  // folder /a/b has three elements and needs two steps up.
  for (int i = 0; i < depth; ++i) up += "../";
  // Arriving exactly at the root is allowed; the single further step in the next check is what
  // gets refused.
  EXPECT_EQ(checkName(up + "x.bsv", NameUse::Loader).path, "/x.bsv");
  EXPECT_EQ(errorOf(up + "../x.bsv", NameUse::Loader), err::BadFileName);
}

TEST_F(FileNameCheck, RelativeNamesNeedTheCurrentDirectory) {
  fs::create_directory(root_ / "gone");
  ScopedCurrentDir inside(root_ / "gone");
  // The process now stands in a directory that no longer exists, so the system cannot name it and
  // no relative name can be completed.
  fs::remove(root_ / "gone");
  EXPECT_EQ(errorOf("x.bsv", NameUse::Loader), err::DeviceUnavailable);
  EXPECT_EQ(errorOf("*.BSV", NameUse::Listing), err::DeviceUnavailable);
  // The current directory is asked before the parts are looked at.
  EXPECT_EQ(errorOf("a+b", NameUse::Output), err::DeviceUnavailable);
  // An absolute name does not depend on the current directory and still passes.
  EXPECT_EQ(errorOf("/x.bsv", NameUse::Loader), std::nullopt);
}

TEST_F(FileNameCheck, NamesAreFoundWithoutRegardToCase) {
  dir_.write("LEVEL1.BSV", "");
  dir_.write("intro.scr", "");
  fs::create_directory(root_ / "Levels");
  dir_.write("Levels/Castle.bsv", "");
  struct Case {
    const char* label;
    ByteString name;
    std::string path;
  };
  // The expected paths carry the spelling found on disk, not the typed one. Parts that match
  // nothing keep their typed form and raise no error, so passing this check does not mean that the
  // file exists.
  const Case cases[] = {
      {"folded name finds upper case", "level1.bsv", "LEVEL1.BSV"},
      {"upper case finds lower case", "INTRO.SCR", "intro.scr"},
      {"exact name", "intro.scr", "intro.scr"},
      {"directory and file parts", "levels/CASTLE.BSV", "Levels/Castle.bsv"},
      {"backslash separates too", "LEVELS\\castle.bsv", "Levels/Castle.bsv"},
      {"dot steps", "./levels/../Intro.scr", "intro.scr"},
      {"no such file keeps the typed name", "Level2.bsv", "Level2.bsv"},
      {"missing directory keeps the typed rest", "nowhere/Level1.bsv", "nowhere/Level1.bsv"},
      {"separator at the end names the directory", "LEVELS/", "Levels"},
  };
  for (const auto& c : cases) EXPECT_EQ(checkFileName(c.name, NameUse::Loader), inDir(c.path)) << c.label;
}

TEST_F(FileNameCheck, ExactMatchWinsOverCaseTwins) {
  // These are three separate files only on a file system that tells case apart, which this test
  // needs.
  dir_.write("level1.brd", "");
  dir_.write("Level1.brd", "");
  dir_.write("LEVEL1.brd", "");
  EXPECT_EQ(checkFileName("Level1.brd", NameUse::Output), inDir("Level1.brd"));
  EXPECT_EQ(checkFileName("level1.brd", NameUse::Output), inDir("level1.brd"));
  // No exact match: the first twin in byte order.
  EXPECT_EQ(checkFileName("LEVEL1.BRD", NameUse::Output), inDir("LEVEL1.brd"));
  // No file matches exactly, and all three match when case is ignored. Capitals have the lower
  // byte values (L is 0x4C, l is 0x6C), so LEVEL1.brd sorts before Level1.brd and level1.brd.
  EXPECT_EQ(checkFileName("level1.BRD", NameUse::Loader), inDir("LEVEL1.brd"));
}

TEST_F(FileNameCheck, CodePageBytesGoToTheSystemAsUtf8) {
  dir_.write("caf\xC3\xA9.bsv", "");
  // The literal is split because B and E are hex digits and would otherwise be read as part of the
  // escape.
  dir_.write("\xC3\x9C" "BER.BSV", "");  // "Über" with a capital U umlaut
  EXPECT_EQ(checkFileName("caf\x82.bsv", NameUse::Loader), inDir("caf\xC3\xA9.bsv"));
  // The letters fold to find the lower-case file, while byte 0x82 has to match as it is.
  EXPECT_EQ(checkFileName("CAF\x82.BSV", NameUse::Loader), inDir("caf\xC3\xA9.bsv"));
  // Only A-Z fold: byte 129 (small u umlaut) is not byte 154 (capital).
  EXPECT_EQ(checkFileName("\x81" "ber.bsv", NameUse::Loader), inDir("\xC3\xBC" "ber.bsv"));
  // Here the typed byte already stands for the capital, so folding the plain letters "ber" is
  // enough to find the file.
  EXPECT_EQ(checkFileName("\x9A" "ber.bsv", NameUse::Loader), inDir("\xC3\x9C" "BER.BSV"));
}

TEST_F(FileNameCheck, NamesThatAreNotUtf8AreFoundByTheirBytes) {
  // A name written in another encoding shows each byte as its own glyph,
  // and typing those glyphs finds it.
  dir_.write("\xE9t\xE9.bsv", "");
  // A lone 0xE9 before a plain letter is not valid UTF-8. Looking only for the UTF-8 form of the
  // typed name would miss this file, so the name on disk must be compared by its bytes as well.
  EXPECT_EQ(checkFileName("\xE9t\xE9.bsv", NameUse::Loader), inDir("\xE9t\xE9.bsv"));
  // Letters among such bytes still fold: T finds t.
  EXPECT_EQ(checkFileName("\xE9T\xE9.BSV", NameUse::Loader), inDir("\xE9t\xE9.bsv"));
}

TEST_F(FileNameCheck, ListingKeepsThePatternAndFindsTheDirectory) {
  fs::create_directory(root_ / "Images");
  // The directory part is matched without regard to case and comes back as spelt on disk, while
  // the pattern keeps its typed capitals and is not looked up as a file.
  const CheckedName inSub = checkName("images\\*.BSV", NameUse::Listing);
  EXPECT_EQ(inSub.directory, inDir("Images"));
  EXPECT_EQ(inSub.lastPart, "*.BSV");
  EXPECT_EQ(inSub.path, inDir("Images/*.BSV"));

  // An empty pattern means the current directory and leaves lastPart empty.
  const CheckedName everything = checkName("", NameUse::Listing);
  EXPECT_EQ(everything.directory, root_.string());
  EXPECT_EQ(everything.lastPart, "");

  // A final ".." is taken as a step and not as a pattern: it cancels "images" and leaves lastPart
  // empty.
  const CheckedName up = checkName("images/..", NameUse::Listing);
  EXPECT_EQ(up.directory, root_.string());
  EXPECT_EQ(up.lastPart, "");

  // At the root the path stays a single slash, with no second one added between directory and
  // empty last part.
  const CheckedName atRoot = checkName("/", NameUse::Listing);
  EXPECT_EQ(atRoot.directory, "/");
  EXPECT_EQ(atRoot.path, "/");
}

}  // namespace
}  // namespace quarnel
