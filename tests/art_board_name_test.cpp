// The names `board` gives: --name, else a board's own name, the SAUCE
// title or the file's stem, each cut to 33 bytes and each character without
// a code page 437 glyph named in a warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/formats/write_bsv.h"
#include "art/picture/window.h"
#include "board/board_reading.h"
#include "support/art_bytes.h"
#include "support/art_runs.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

using test::artBytes;
using testing::runArt;
using testing::TempDir;

// Reads the board back with the reader from board_reading.h, so a test compares the name bytes
// stored in the file and not what the command printed about them.
std::string boardName(const TempDir& dir, const std::string& file) {
  return readBoardFile(artBytes(TempDir::read(dir / file))).name;
}

// Puts the SAUCE trailer after the art bytes, at the end of the file. Data type and file type are
// set along with the title so the record describes character art.
std::string titled(const std::string& art, const std::string& title) {
  Sauce sauce;
  sauce.dataType = kSauceCharacterData;
  sauce.fileType = 1;
  sauce.title = title;
  return art + sauceTrailer(sauce);
}

// Each row differs in where the name comes from: a title of three blanks counts as no title, so
// the stem is used, and the stem loses only its last extension, so cave.v2.ans gives cave.v2. The
// euro sign is three bytes in UTF-8 but one character, so it gives one "?" and counts once in the
// warning.
TEST(BoardName, FromTheOptionTheSauceTitleOrTheFileName) {
  struct Case {
    const char* what;
    std::string file;
    std::string bytes;
    std::vector<std::string> options;
    std::string name;     // code page 437
    std::string warning;  // after "quarnel-art: FILE: warning: ", empty for none
  };
  const std::string art = "\x1B[1;32m\x02 here";
  const std::string longStem(40, 'n');
  const std::vector<Case> cases = {
      {"--name", "cave.ans", titled(art, "Sunset"), {"--name", "The Cave"}, "The Cave", ""},
      {"the SAUCE title", "cave.ans", titled(art, "Sunset over the caves"), {}, "Sunset over the caves", ""},
      {"a title of blanks", "blank cave.ans", titled(art, "   "), {}, "blank cave", ""},
      {"the stem without SAUCE", "cave.v2.ans", art, {}, "cave.v2", ""},
      {"a long stem", longStem + ".ans", art, {}, longStem.substr(0, 33),
       "the board name is cut to its first 33 bytes"},
      {"a long title", "t.ans", titled(art, std::string(35, 'T')), {}, std::string(33, 'T'),
       "the board name is cut to its first 33 bytes"},
      {"a stem in UTF-8", "h\xC3\xB6hle.ans", art, {}, "h\x94hle", ""},
      {"a name without glyphs", "cave.ans", art, {"--name", "5 \xE2\x82\xAC \xE2\x84\xA2"}, "5 ? ?",
       "the board name holds 2 characters with no code page 437 glyph (\xE2\x82\xAC \xE2\x84\xA2), written as \"?\""},
      {"a stem without glyphs", "\xE2\x82\xAC.ans", art, {}, "?",
       "the board name holds 1 character with no code page 437 glyph (\xE2\x82\xAC), written as \"?\""},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps an out.brd left by one case from being read as the result
    // of the next.
    TempDir dir;
    dir.write(c.file, c.bytes);
    std::vector<std::string> arguments = {"board", c.file, "-o", "out.brd"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const auto run = runArt(arguments, dir.path());
    ASSERT_EQ(run.exitStatus, 0) << c.what << ": " << run.errors;
    // The whole error output is compared, so a missing warning, a second one or a summary line
    // fails the case.
    EXPECT_EQ(run.errors, c.warning.empty() ? "" : "quarnel-art: " + c.file + ": warning: " + c.warning + "\n")
        << c.what;
    EXPECT_EQ(boardName(dir, "out.brd"), c.name) << c.what;
  }
}

// Without -o each board lands beside its input under the input's stem. The first file has no SAUCE
// and the second has a title, so a name carried over from one file to the other would show.
TEST(BoardName, EachFileOfABatchGetsItsOwn) {
  TempDir dir;
  dir.write("first.ans", "\x02 one");
  dir.write("second.ans", titled("\x02 two", "The Second"));
  const auto run = runArt({"board", "first.ans", "second.ans"}, dir.path());
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(boardName(dir, "first.brd"), "first");
  EXPECT_EQ(boardName(dir, "second.brd"), "The Second");
}

TEST(BoardName, ABoardMadeAgainKeepsItsNameAndItsCoding) {
  for (const bool noCompression : {false, true}) {
    TempDir dir;
    dir.write("img.bsv", bsvFile(testing::randomCells(3)));
    std::vector<std::string> make = {"board", "img.bsv", "--name", "Old name", "-o", "made.brd"};
    if (noCompression) make.emplace_back("--no-compress");
    ASSERT_EQ(runArt(make, dir.path()).exitStatus, 0);
    const auto again = runArt({"board", "made.brd", "-o", "again.brd"}, dir.path());
    ASSERT_EQ(again.exitStatus, 0) << again.errors;
    // Equal bytes cover name, cells and coding at once: the second run gets neither --name nor
    // --no-compress, so both must come from made.brd itself.
    EXPECT_EQ(TempDir::read(dir / "again.brd"), TempDir::read(dir / "made.brd")) << noCompression;
    // --name wins over the name the board already has, while the coding still follows the input
    // because no option sets it.
    const auto renamed = runArt({"board", "made.brd", "--name", "New", "-o", "renamed.brd"}, dir.path());
    ASSERT_EQ(renamed.exitStatus, 0) << renamed.errors;
    const BoardReading reading = readBoardFile(artBytes(TempDir::read(dir / "renamed.brd")));
    EXPECT_EQ(reading.name, "New");
    EXPECT_EQ(reading.compressed, !noCompression);
  }
}

}  // namespace
}  // namespace quarnel
