// The names import gives its screen images: each one quarnel loads when its
// stem is typed at the prompt, and gives the board that `board` makes of the
// same art; outputs of one call never meet on one name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "art/command/output_names.h"
#include "art/formats/write_xbin.h"
#include "core/byte_string.h"
#include "screen/cp437.h"
#include "support/art_runs.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

using testing::runArt;
using testing::TempDir;
namespace fs = std::filesystem;

// ANSI art that tells one input from another: its own text in its own colour.
std::string artOf(const std::string& text, int colour) {
  // The colour runs 31 to 37, so colour 7 gives 31 again, as colour 0 does. From the eighth input
  // on only the text tells two pictures apart, and so each caller passes a different text.
  return "\x1B[" + std::to_string(31 + colour % 7) + "m\x02 " + text;
}

// Types `stem` (UTF-8) at quarnel's prompt in code page 437 and names the
// board "Typed"; the board file quarnel writes, or "" when it wrote none.
std::string boardQuarnelMakes(const TempDir& dir, const std::string& stem) {
  // The prompt is fed code page 437 bytes, one for each character, so the ö of Höhle goes in as
  // one byte where its UTF-8 name has two.
  const std::string typed = cp437::utf8NameToBytes(stem);
  // All the input is handed over at once: one byte x, the stem on its own line, then the board's
  // name on the next. Changing the order or number of these lines would put the stem in the wrong
  // place.
  const auto run = testing::runProcess(QUARNEL_BINARY, {}, "x" + typed + "\nTyped\n", dir.path(), {{"LC_ALL", "C"}});
  // The board is looked for under the case-folded stem, turned back to UTF-8 for the file system,
  // so a stem typed as Upper is not expected under that spelling.
  const fs::path board = dir / (cp437::bytesToUtf8Name(foldCase(typed)) + ".brd");
  // A failed run and a missing board look alike to the caller: the empty string then differs from
  // the reference board and the comparison in checkNames reports it.
  if (run.exitStatus != 0 || !fs::exists(board)) return "";
  std::string bytes = TempDir::read(board);
  // Several stems are typed in one folder, so a board left behind could be taken for the result of
  // a later run that wrote none.
  fs::remove(board);
  return bytes;
}

std::string boardArtMakes(const TempDir& dir, const std::string& input) {
  // The name has to be the same "Typed" that boardQuarnelMakes enters, because the two boards are
  // compared byte for byte and the name is given to both.
  const auto run = runArt({"board", input, "--name", "Typed", "-o", "reference.brd"}, dir.path());
  // This is EXPECT and not ASSERT because a fatal assertion returns without a value, which a
  // function returning a string cannot do.
  EXPECT_EQ(run.exitStatus, 0) << input << ": " << run.errors;
  std::string bytes = TempDir::read(dir / "reference.brd");
  fs::remove(dir / "reference.brd");
  return bytes;
}

// One input with what import should make of it. The order of a list of these is the order of the
// arguments, and it matters: where two names meet, the earlier input keeps the plain one.
struct Named {
  std::string input;
  std::string output;   // the .bsv import writes
  std::string warning;  // after "warning: ", empty for none
};

// Imports every input in one call in `dir`, then checks each output's name
// and warning, and that typing its stem at quarnel loads that very picture.
void checkNames(const TempDir& dir, const std::vector<Named>& cases) {
  // The copy goes in before quarnel first runs here. copy_file throws when the target exists, so
  // checkNames can be called once for each TempDir.
  fs::copy_file(fs::path(QUARNEL_SOURCE_DIR) / "examples/INTRO.SCR", dir / "INTRO.SCR");
  std::vector<std::string> arguments = {"import"};
  // The inputs share one call because names are kept apart within a call; importing them singly
  // would never show two outputs meeting.
  for (const Named& c : cases) arguments.push_back(c.input);
  const auto run = runArt(arguments, dir.path());
  // A fatal failure leaves this helper but not the test that called it. Both callers make it their
  // last step, so nothing runs on after it.
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  // Each line as the report prints it: a backslash shown doubled, so that
  // no name reads two ways; then the batch's summary.
  std::string expected;
  // Counted here for the summary, where "done" means done without a warning: 13 files with 10
  // warnings read "3 done, 10 with warnings".
  std::size_t warned = 0;
  for (const Named& c : cases) {
    if (c.warning.empty()) continue;
    ++warned;
    // The doubling covers the input's name as well as the warning's text. For back\slash.ans the
    // backslash occurs three times in the line, once in the input and twice in the warning, and is
    // printed six times.
    for (const char byte : "quarnel-art: " + c.input + ": warning: " + c.warning) {
      expected += byte;
      if (byte == '\\') expected += byte;
    }
    expected += '\n';
  }
  // A call with a single input prints no summary, so nothing is added for it.
  if (cases.size() > 1)
    expected += "quarnel-art: " + std::to_string(cases.size()) + " files: " + std::to_string(cases.size() - warned) +
                " done, " + std::to_string(warned) + " with warnings, 0 failed\n";
  // The whole error output is compared, so a warning for a name that should have been kept fails
  // here too.
  EXPECT_EQ(run.errors, expected);
  for (const Named& c : cases) {
    // Stops at a missing file, as typing its stem could only give a second, less clear failure.
    ASSERT_TRUE(fs::exists(dir / c.output)) << c.output;
    // Every input has its own text, so equal boards show that the stem loaded this picture and not
    // a neighbour's.
    EXPECT_EQ(boardQuarnelMakes(dir, fs::path(c.output).stem().string()), boardArtMakes(dir, c.input)) << c.output;
  }
}

// Each character that cannot stay becomes one underscore, and runs are not merged: in q<1>|"2" the
// three signs between 1 and 2 give three underscores, q_1___2_. A character of several bytes, such
// as the euro sign, still gives just one.
TEST(OutputNames, EveryImageImportNamesLoadsInQuarnel) {
  const std::vector<Named> cases = {
      {"plain.ans", "plain.bsv", ""},
      {"Upper.ANS", "Upper.bsv", ""},
      {"H\xC3\xB6hle.ans", "H\xC3\xB6hle.bsv", ""},
      {"cave.v2.ans", "cave_v2.bsv", "written as cave_v2.bsv, not cave.v2.bsv: quarnel cannot load cave.v2.bsv by name"},
      {"res[v]olution.ans", "res_v_olution.bsv",
       "written as res_v_olution.bsv, not res[v]olution.bsv: quarnel cannot load res[v]olution.bsv by name"},
      {"a+b,c;d=e.ans", "a_b_c_d_e.bsv",
       "written as a_b_c_d_e.bsv, not a+b,c;d=e.bsv: quarnel cannot load a+b,c;d=e.bsv by name"},
      {"q<1>|\"2\".ans", "q_1___2_.bsv",
       "written as q_1___2_.bsv, not q<1>|\"2\".bsv: quarnel cannot load q<1>|\"2\".bsv by name"},
      {"wild*card?.ans", "wild_card_.bsv",
       "written as wild_card_.bsv, not wild*card?.bsv: quarnel cannot load wild*card?.bsv by name"},
      {"back\\slash.ans", "back_slash.bsv",
       "written as back_slash.bsv, not back\\slash.bsv: quarnel cannot load back\\slash.bsv by name"},
      {"colon:x.ans", "colon_x.bsv", "written as colon_x.bsv, not colon:x.bsv: quarnel cannot load colon:x.bsv by name"},
      {"5\xE2\x82\xAC.ans", "5_.bsv", "written as 5_.bsv, not 5\xE2\x82\xAC.bsv: quarnel cannot load 5\xE2\x82\xAC.bsv by name"},
      {"\xE2\x98\xBA face.ans", "_ face.bsv",
       "written as _ face.bsv, not \xE2\x98\xBA face.bsv: quarnel cannot load \xE2\x98\xBA face.bsv by name"},
      {".hidden", "_hidden.bsv", "written as _hidden.bsv, not .hidden.bsv: quarnel cannot load .hidden.bsv by name"},
  };
  TempDir dir;
  // The index serves as text and colour, so the pictures stay distinct even where the colours
  // repeat.
  for (std::size_t at = 0; at < cases.size(); ++at) dir.write(cases[at].input, artOf("picture " + std::to_string(at), int(at)));
  checkNames(dir, cases);
}

// A later output that meets an earlier one first takes its input's extension, as in a-xb. Without
// an extension it takes a number. Names are compared without regard to case, so B cannot become
// B-2 beside b-2 and goes on to B-3.
TEST(OutputNames, OutputsThatWouldMeetOnOneNameGetDistinctOnes) {
  TempDir dir;
  dir.write("a.ans", artOf("a from ANSI", 1));
  ArtImage picture = testing::variedPicture(80, 25);
  picture.cells[0] = {2, 0x1E};
  dir.write("a.xb", xbinFile(picture, false));
  dir.write("Cave.ans", artOf("Cave", 2));
  dir.write("cave.asc", artOf("cave", 3));
  // x.v1 is changed to x_v1 before names are compared, so it meets the next input, whose own name
  // was loadable all along.
  dir.write("x.v1.ans", artOf("x.v1", 4));
  dir.write("x_v1.ans", artOf("x_v1", 5));
  dir.write("b.ans", artOf("b", 6));
  // This file and the next differ only in case, so the test needs a file system that tells b from
  // B.
  dir.write("b", artOf("b without extension", 0));
  dir.write("B", artOf("B without extension", 1));
  const std::string other = " is another input's output in this call";
  checkNames(dir, {
                      {"a.ans", "a.bsv", ""},
                      {"a.xb", "a-xb.bsv", "written as a-xb.bsv, not a.bsv: a.bsv" + other},
                      {"Cave.ans", "Cave.bsv", ""},
                      {"cave.asc", "cave-asc.bsv", "written as cave-asc.bsv, not cave.bsv: cave.bsv" + other},
                      {"x.v1.ans", "x_v1.bsv",
                       "written as x_v1.bsv, not x.v1.bsv: quarnel cannot load x.v1.bsv by name"},
                      {"x_v1.ans", "x_v1-ans.bsv", "written as x_v1-ans.bsv, not x_v1.bsv: x_v1.bsv" + other},
                      {"b.ans", "b.bsv", ""},
                      {"b", "b-2.bsv", "written as b-2.bsv, not b.bsv: b.bsv" + other},
                      {"B", "B-3.bsv", "written as B-3.bsv, not B.bsv: B.bsv" + other},
                  });
}

// A name given with -o is never altered, only remarked on. The extension counts too, in either
// case: Good.BSV passes, while picture.img draws a warning though its stem would do.
TEST(OutputNames, ANameGivenIsUsedAsGivenWithAWordWhenQuarnelCannotLoadIt) {
  struct Case {
    std::string output;
    std::string warning;
  };
  TempDir dir;
  dir.write("pic.ans", artOf("pic", 1));
  for (const Case& c : {
           Case{"good.bsv", ""},
           Case{"Good.BSV", ""},
           Case{"cave.v2.bsv", "quarnel cannot load cave.v2.bsv by name (it could load cave_v2.bsv)"},
           Case{"r[1].bsv", "quarnel cannot load r[1].bsv by name (it could load r_1_.bsv)"},
           Case{"picture.img", "quarnel cannot load picture.img by name (it could load picture.bsv)"},
       }) {
    const auto run = runArt({"import", "pic.ans", "-o", c.output}, dir.path());
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.errors, c.warning.empty() ? "" : "quarnel-art: pic.ans: warning: " + c.warning + "\n") << c.output;
    EXPECT_TRUE(fs::exists(dir / c.output)) << c.output;
  }
  // Into a folder the names are made as beside the input.
  fs::create_directory(dir / "out");
  dir.write("res[v].ans", artOf("res", 2));
  // Here -o names a folder, so the stem is made loadable, unlike r[1].bsv above, which was written
  // as given.
  const auto run = runArt({"import", "res[v].ans", "-o", "out"}, dir.path());
  EXPECT_EQ(run.errors, "quarnel-art: res[v].ans: warning: written as res_v_.bsv, not res[v].bsv: quarnel cannot load "
                        "res[v].bsv by name\n");
  EXPECT_TRUE(fs::exists(dir / "out/res_v_.bsv"));
}

// The board command leaves the dot in a.b alone, since the loadable rule is import's. Only the
// meeting of the two outputs changes a name, and then by the same extension suffix.
TEST(OutputNames, OtherOutputsKeepTheirStemsAndStayDistinct) {
  TempDir dir;
  dir.write("a.b.ans", artOf("a.b", 1));
  dir.write("a.b.asc", artOf("a.b again", 2));
  const auto run = runArt({"board", "a.b.ans", "a.b.asc"}, dir.path());
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.errors, "quarnel-art: a.b.asc: warning: written as a.b-asc.brd, not a.b.brd: a.b.brd is another "
                        "input's output in this call\n"
                        "quarnel-art: 2 files: 1 done, 1 with warnings, 0 failed\n");
  EXPECT_TRUE(fs::exists(dir / "a.b.brd"));
  EXPECT_TRUE(fs::exists(dir / "a.b-asc.brd"));
}

TEST(OutputNames, LoadableStems) {
  struct Case {
    std::string stem;
    std::string loadable;
  };
  // An empty stem still needs a name and becomes one underscore. Control characters and a byte
  // that is not valid UTF-8 are replaced, while é and the no-break space stay because code page
  // 437 has them.
  for (const Case& c : {Case{"cave", "cave"}, Case{"", "_"}, Case{"a.b.c", "a_b_c"}, Case{"tab\there", "tab_here"},
                        Case{"del\x7F", "del_"}, Case{"bad\xFF" "byte", "bad_byte"},
                        Case{"caf\xC3\xA9", "caf\xC3\xA9"}, Case{"\xC2\xA0nbsp", "\xC2\xA0nbsp"},
                        Case{"\xF0\x9F\x98\x80", "_"}})
    EXPECT_EQ(loadableStem(c.stem), c.loadable) << c.stem;
}

}  // namespace
}  // namespace quarnel
