// The image listing: the directory line, the entries four to a line, the
// free-space line, and which names match, read back from the text screen.
#include "files/image_listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/run_error.h"
#include "screen/cp437.h"
#include "files/file_name.h"
#include "support/scripted_devices.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using testing::rowText;
using testing::ScopedCurrentDir;
using testing::TempDir;

// Answers with a number chosen by the test and ignores the directory it is asked about, so the
// free-space line can be compared exactly.
class FixedDiskSpace final : public DiskSpace {
 public:
  explicit FixedDiskSpace(std::uint64_t bytes) : bytes_(bytes) {}
  std::uint64_t bytesFree(const std::string&) const override { return bytes_; }

 private:
  std::uint64_t bytes_;
};

// A row read back holds every column, blanks included, so expected text is filled up to the same
// width. Text longer than the width is cut.
ByteString padded(ByteString text, std::size_t width = kScreenColumns) {
  text.resize(width, ' ');
  return text;
}

class ImageListing : public ::testing::Test {
 protected:
  // The directory line is compared with root_, so root_ is resolved first: a temporary folder
  // reached through a link would otherwise be spelled differently from the working directory.
  ImageListing() : root_(fs::canonical(dir_.path())), here_(root_) { console_.clearScreen(); }

  // Turns a thrown RunError into its code and a normal return into nullopt. Whatever was printed
  // before the throw stays on the screen, so a test can check both the error and the lines that
  // came before it.
  std::optional<ErrorCode> list(const ByteString& pattern, std::uint64_t free = 123456) {
    try {
      listMatchingFiles(console_, pattern, FixedDiskSpace(free));
    } catch (const RunError& error) {
      return error.code();
    }
    return std::nullopt;
  }
  void files(std::initializer_list<const char*> names) {
    for (const char* name : names) dir_.write(name, "");
  }
  std::string row(int r) const { return rowText(screen_, r); }

  // The order of these members matters: root_ is computed from dir_, here_ from root_, and
  // console_ is built on the screen, display and keys declared above it.
  TempDir dir_;
  fs::path root_;
  ScopedCurrentDir here_;
  TextScreen screen_;
  testing::ScriptedDisplay display_;
  testing::ScriptedKeys keys_;
  Console console_{screen_, display_, keys_};
};

// An entry is 18 columns: 8 for the name, 4 for the dot and extension, 6 for the directory mark or
// blanks. Four of them take 72 of the 80 columns.
TEST_F(ImageListing, TwoFilesMakeOneLineOfTwoEntries) {
  files({"A.BSV", "LEVEL2.BSV"});
  EXPECT_EQ(list("*.BSV"), std::nullopt);
  EXPECT_EQ(row(1), padded(root_.string()));
  EXPECT_EQ(row(2), padded("A       .BSV      LEVEL2  .BSV      "));
  EXPECT_EQ(row(3), padded(" 123456 Bytes free"));
  EXPECT_EQ(row(4), padded(""));
  EXPECT_EQ(console_.cursorRow(), 4);
  EXPECT_EQ(console_.cursorColumn(), 1);
}

// The fourth entry ends its own line, and the line end before the free space still follows, which
// gives the empty row. With five entries that second line end only closes the row holding the
// fifth.
TEST_F(ImageListing, FourMatchesLeaveAnEmptyLineBeforeTheFreeSpace) {
  files({"a.bsv", "b.bsv", "c.bsv", "d.bsv"});
  EXPECT_EQ(list("*.BSV"), std::nullopt);
  EXPECT_EQ(row(2), padded("a       .bsv      b       .bsv      c       .bsv      d       .bsv      "));
  EXPECT_EQ(row(3), padded(""));
  EXPECT_EQ(row(4), padded(" 123456 Bytes free"));
}

TEST_F(ImageListing, FiveMatchesTakeTwoLines) {
  files({"a.bsv", "b.bsv", "c.bsv", "d.bsv", "e.bsv"});
  EXPECT_EQ(list("*.BSV"), std::nullopt);
  EXPECT_EQ(row(2), padded("a       .bsv      b       .bsv      c       .bsv      d       .bsv      "));
  EXPECT_EQ(row(3), padded("e       .bsv      "));
  EXPECT_EQ(row(4), padded(" 123456 Bytes free"));
}

// The directory line is out before the search finds nothing, so it stays and the cursor waits on
// row 2. The hidden file has the right extension but does not count as a match.
TEST_F(ImageListing, NoMatchFailsAfterTheDirectoryLine) {
  files({"notes.txt", ".hidden.bsv"});
  EXPECT_EQ(list("*.BSV"), err::FileNotFound);
  EXPECT_EQ(row(1), padded(root_.string()));
  EXPECT_EQ(row(2), padded(""));
  EXPECT_EQ(console_.cursorRow(), 2);
  EXPECT_EQ(console_.cursorColumn(), 1);
}

TEST_F(ImageListing, MissingDirectoryFailsAfterTheDirectoryLine) {
  EXPECT_EQ(list("nowhere/*.BSV"), err::FileNotFound);
  EXPECT_EQ(row(1), padded((root_ / "nowhere").string()));
}

TEST_F(ImageListing, BadPatternsFailBeforeAnythingIsPrinted) {
  // One copy serves all the patterns, since none of them may change the screen.
  const TextScreen before = screen_;
  for (const char* pattern : {"C:*.BSV", "a+b/*.BSV", "*.BSV.BAK", "x:"}) {
    EXPECT_NE(list(pattern), std::nullopt) << pattern;
    EXPECT_EQ(screen_, before) << pattern;
    EXPECT_EQ(console_.cursorColumn(), 1) << pattern;
    EXPECT_EQ(console_.cursorRow(), 1) << pattern;
  }
  EXPECT_EQ(list("C:*.BSV"), err::DeviceUnavailable);
  EXPECT_EQ(list("a+b/*.BSV"), err::BadFileName);
}

TEST_F(ImageListing, OnlyVisibleFilesAndDirectoriesMatch) {
  files({"b.BSV", "A.bsv", "C.BsV", ".secret.bsv", "d.bsv.bak", "e.bsvx", "f.bs", "g"});
  fs::create_directory(root_ / "maps.bsv");
  fs::create_directory(root_ / ".cache.bsv");
  // The FIFO's name fits the pattern, so only its type can keep it out. Likewise the link to A.bsv
  // is listed for its target, while the link to nothing is left out.
  ASSERT_EQ(::mkfifo((root_ / "pipe.bsv").c_str(), 0600), 0);
  fs::create_symlink(root_ / "A.bsv", root_ / "link.bsv");
  fs::create_symlink(root_ / "missing", root_ / "dangling.bsv");
  EXPECT_EQ(list("*.BSV"), std::nullopt);
  // Sorted without regard to case, shown as on disk, directories marked.
  EXPECT_EQ(row(2), padded("A       .bsv      b       .BSV      C       .BsV      link    .bsv      "));
  EXPECT_EQ(row(3), padded("maps    .bsv<DIR> "));
}

// Digits are compared as characters, so "levelnumber10" comes before "levelnumber2". The long
// names take wider entries, so the rows are joined and searched instead of compared column by
// column.
TEST_F(ImageListing, NamesSharingLongBeginningsSortByTheWholeName) {
  files({"levelnumber2.bsv", "levelnumber10.bsv", "LEVELNUMBER2.bsv", "levelnumbe.bsv", "Level.bsv"});
  EXPECT_EQ(list("*.BSV"), std::nullopt);
  std::string shown;
  for (int r = 2; r <= 6; ++r) shown += row(r);
  // Without regard to case first; names that differ only in case in byte order.
  const std::vector<std::string> order = {"Level ", "levelnumbe.bsv", "levelnumber10.bsv", "LEVELNUMBER2.bsv",
                                          "levelnumber2.bsv"};
  // Each search starts where the previous name ended, so a name that is present but out of order
  // is not found.
  std::size_t at = 0;
  for (const auto& name : order) {
    const std::size_t found = shown.find(name, at);
    ASSERT_NE(found, std::string::npos) << name << " in order, in: " << shown;
    at = found + name.size();
  }
}

TEST_F(ImageListing, EmptyPatternOrDirectoryListsEverythingVisible) {
  files({"one", "two.txt"});
  fs::create_directory(root_ / "Sub");
  dir_.write("Sub/x.bsv", "");
  EXPECT_EQ(list(""), std::nullopt);
  EXPECT_EQ(row(2), padded("one               Sub         <DIR> two     .txt      "));

  console_.clearScreen();
  // The backslash separates folders and leaves an empty pattern behind it. The folder is found
  // despite the different case, and the directory line shows its spelling on disk.
  EXPECT_EQ(list("SUB\\"), std::nullopt);
  EXPECT_EQ(row(1), padded((root_ / "Sub").string()));
  EXPECT_EQ(row(2), padded("x       .bsv      "));
}

TEST_F(ImageListing, LongNamesAreShownWholeInWiderEntries) {
  files({"a.bsv", "averylongname.bsv", "b.bsv", "c.bsv", "d.bsv", "mapwithname.bsv"});
  EXPECT_EQ(list("*.BSV"), std::nullopt);
  // 17 characters and the mark take two entries' room; a wide entry that
  // would cross the edge of the screen starts a new line.
  EXPECT_EQ(row(2), padded("a       .bsv      averylongname.bsv                   b       .bsv      "));
  EXPECT_EQ(row(3), padded("c       .bsv      d       .bsv      mapwithname.bsv                     "));
  // The row above is full with three entries, 18 + 18 + 36 = 72 columns, so an empty row follows
  // it just as after four short ones.
  EXPECT_EQ(row(4), padded(""));
}

// An extension over three letters does not fit its columns, so the name is written unsplit.
// "map.bsvx" has 8 characters, 14 with the mark's 6, and still fits a single entry.
TEST_F(ImageListing, LongExtensionIsAlsoShownWhole) {
  files({"map.bsvx", "m.b"});
  EXPECT_EQ(list(""), std::nullopt);
  EXPECT_EQ(row(2), padded("m       .b        map.bsvx          "));
}

// The name has 84 characters: 80 fill row 3 and ".bsv" wraps to row 4. The next entry starts on a
// fresh row instead of following it.
TEST_F(ImageListing, NameWiderThanTheScreenTakesLinesOfItsOwn) {
  const std::string longName = std::string(80, 'n') + ".bsv";
  files({"a.bsv", longName.c_str(), "z.bsv"});
  EXPECT_EQ(list("*.BSV"), std::nullopt);
  EXPECT_EQ(row(2), padded("a       .bsv      "));
  EXPECT_EQ(row(3), std::string(80, 'n'));
  EXPECT_EQ(row(4), padded(".bsv"));
  EXPECT_EQ(row(5), padded("z       .bsv      "));
}

TEST_F(ImageListing, HostileNamesShowAsGlyphs) {
  files({"\x1B[2Jred.bsv", "new\nline.bsv", "bell\x07.bsv", "\xFF\xFE.bsv", "caf\xC3\xA9.bsv"});
  EXPECT_EQ(list("*.BSV"), std::nullopt);
  // Escape stays a glyph; codes that would move the cursor or beep show as
  // "?"; bytes that are not UTF-8 show as their own glyphs; UTF-8 names
  // show in code page 437.
  EXPECT_EQ(row(2), padded("\x1B[2Jred .bsv      bell?   .bsv      caf\x82    .bsv      new?line.bsv      "));
  EXPECT_EQ(row(3), padded("\xFF\xFE      .bsv      "));
  // The 0x07 in a name is replaced before it is printed, so the display is never asked to beep.
  EXPECT_EQ(display_.beeps, 0);
}

TEST_F(ImageListing, FreeSpaceIsPrintedInFull) {
  files({"a.bsv"});
  EXPECT_EQ(list("*.BSV", 12345678901234ULL), std::nullopt);
  EXPECT_EQ(row(3), padded(" 12345678901234 Bytes free"));
  console_.clearScreen();
  EXPECT_EQ(list("*.BSV", 0), std::nullopt);
  EXPECT_EQ(row(3), padded(" 0 Bytes free"));
}

// Uses the real free space, which changes from run to run, so only the form is checked. The
// pattern wants a first digit other than 0, so the disk must have some space left.
TEST_F(ImageListing, SystemFreeSpaceIsANumber) {
  files({"a.bsv"});
  listMatchingFiles(console_, "*.BSV");
  EXPECT_TRUE(std::regex_match(row(3), std::regex(" [1-9][0-9]* Bytes free *"))) << row(3);
}

// A sink gets CR LF line ends and the blanks inside each entry, but no filling up to the screen's
// width.
TEST_F(ImageListing, RedirectedOutputGetsTheSameLines) {
  files({"A.BSV", "LEVEL2.BSV"});
  testing::StringSink out;
  Console redirected(screen_, display_, keys_, &out);
  listMatchingFiles(redirected, "*.bsv", FixedDiskSpace(99));
  EXPECT_EQ(out.text, root_.string() + "\r\nA       .BSV      LEVEL2  .BSV      \r\n 99 Bytes free\r\n");
}

// Many names, with shared beginnings, both cases and letters beyond ASCII,
// come out in the order of a plain sort: by the name folded to lower case,
// then by the bytes.
TEST_F(ImageListing, ManyNamesComeOutInOrder) {
  std::mt19937 random(1234);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same names every run
  const std::vector<std::string> letters = {"a", "A", "b", "B", "z", "Z", "0", "9", "_", "\xC3\xA9", "\xC3\x84"};
  std::set<std::string> made;
  // The set drops repeats, so the loop runs until 300 different names exist. Names that differ
  // only in case count as different and need a file system that keeps them apart.
  while (made.size() < 300) {
    // About one name in three grows from an earlier one, which gives the shared beginnings.
    // Testing for an empty set first also avoids a remainder by zero.
    std::string name = made.empty() || random() % 3 != 0 ? "" : *std::next(made.begin(), random() % made.size());
    name = name.substr(0, name.find('.'));
    while (name.size() < 8 && (name.empty() || random() % 4 != 0)) {
      const std::string& letter = letters[random() % letters.size()];
      // The limit counts bytes, and the accented letters take two: at 7 bytes such a letter would
      // make 9. Staying within 8 keeps every entry at 18 columns, which the reading below relies
      // on.
      if (name.size() + letter.size() > 8) break;
      name += letter;
    }
    made.insert(name + ".bsv");
  }
  std::vector<ByteString> expected;
  for (const std::string& name : made) {
    dir_.write(name, "");
    expected.push_back(cp437::utf8NameToBytes(name.substr(0, name.find('.'))));
  }
  // Without the comparison by bytes, std::sort could leave "Ab" and "ab" in either order; with it
  // "Ab" comes first, as 'A' is the smaller byte.
  std::sort(expected.begin(), expected.end(), [](const ByteString& a, const ByteString& b) {
    const ByteString x = foldCase(a);
    const ByteString y = foldCase(b);
    return x != y ? x < y : a < b;
  });

  // At four to a line, 300 names take 75 lines, too many for the screen, so they are read from a
  // sink.
  testing::StringSink out;
  Console redirected(screen_, display_, keys_, &out);
  listMatchingFiles(redirected, "*.BSV", FixedDiskSpace(1));
  std::vector<ByteString> shown;
  std::istringstream lines(out.text);
  std::string line;
  std::getline(lines, line);  // the directory
  while (std::getline(lines, line) && line.find("Bytes free") == std::string::npos) {
    // std::getline leaves the CR at the end, so a full line has 73 bytes: entries start at 0, 18,
    // 36 and 54, and the lone CR is passed over. The empty line after the last full one yields no
    // entry.
    for (std::size_t at = 0; at + 18 <= line.size(); at += 18) {
      const std::string name = line.substr(at, 8);  // the name in 8 columns, then ".bsv"
      shown.push_back(name.substr(0, name.find(' ')));
    }
  }
  EXPECT_EQ(shown, expected);
}

TEST(ListingPattern, MatchesNameAndExtensionSeparately) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // A "?" at the end of a part may stand for nothing, so "A?.BSV" takes "a.bsv", but "A?C.BSV"
  // does not take "ac.bsv". What follows a "*" within its part is ignored, so "A*Z.BSV" takes
  // "abc.bsv". "*" alone wants no extension, while "*.*" takes names with or without one.
  const Case cases[] = {
      {"*.BSV", "a.bsv", true},
      {"*.BSV", "LEVEL1.BSV", true},
      {"*.BSV", "a.bsv.bak", false},
      {"*.BSV", "a.bsvx", false},
      {"*.BSV", "a.bs", false},
      {"*.BSV", "abc", false},
      {"*", "abc", true},
      {"*", "abc.d", false},
      {"*.*", "abc", true},
      {"*.*", "abc.d", true},
      {"?.BSV", "a.bsv", true},
      {"?.BSV", "ab.bsv", false},
      {"A?.BSV", "a.bsv", true},
      {"A?C.BSV", "ac.bsv", false},
      {"A*Z.BSV", "abc.bsv", true},
      {"*.B?V", "x.bsv", true},
      {"*.BSV?", "x.bsv", true},
      {"LEVEL1.BSV", "level1.bsv", true},
      {"LEVEL1.BSV", "level10.bsv", false},
      {"", "anything.at.all", true},
      {"caf\x82.*", "CAF\x82.bsv", true},
      {"caf\x82.*", "caf\x90.bsv", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(matchesPattern(c.pattern, c.name), c.matches) << c.pattern << " against " << c.name;
}

}  // namespace
}  // namespace quarnel
