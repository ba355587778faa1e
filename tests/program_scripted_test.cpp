// The real program run scripted: keys from a pipe, output into a pipe, no
// terminal anywhere. What a script sees: the bytes, the files, the status.
#include <gtest/gtest.h>
#include <locale.h>

#include <filesystem>
#include <string>

#include "board/board_file.h"
#include "screen/text_screen.h"
#include "support/program_copy.h"
#include "support/run_process.h"
#include "support/screen_files.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

using testing::TempDir;

// Feeds the built program a whole session as one input string and checks its exit status, its
// captured output and the board file it leaves. The string's first character answers the intro,
// then come the file name line and the board name line. Expected boards are computed with
// boardFileImage from the same image the program loads, so no reference board is stored. Each test
// gets a fresh fixture folder as the working directory, so files added to or removed from it must
// be changed before the run that depends on them.
std::string examplePath(const char* name) { return std::string(QUARNEL_SOURCE_DIR) + "/examples/" + name; }

class ScriptedProgram : public ::testing::Test {
 protected:
  ScriptedProgram() {
    std::filesystem::copy_file(examplePath("INTRO.SCR"), dir_ / "INTRO.SCR");
    std::filesystem::copy_file(examplePath("cave.bsv"), dir_ / "cave.bsv");
  }
  // The input is all the program will ever read: a string that stops early is how the tests reach
  // the end-of-input errors.
  testing::ProcessResult run(const std::string& input, std::vector<std::string> arguments = {}) {
    return testing::runProcess(QUARNEL_BINARY, arguments, input, dir_.path());
  }
  // LC_ALL outranks LC_CTYPE and LANG, so the locale given here decides whatever the surrounding
  // environment has set.
  testing::ProcessResult runInLocale(const std::string& locale, const std::string& input) {
    return testing::runProcess(QUARNEL_BINARY, {}, input, dir_.path(), {{"LC_ALL", locale}});
  }
  // The path is made canonical because the temporary folder may be reached through a symbolic
  // link. The name is padded to eight columns, and only the image is expected: INTRO.SCR is in the
  // folder but not in the list.
  std::string listing() const {
    return std::filesystem::canonical(dir_.path()).string() + "\r\ncave    .bsv      \r\n";
  }

  TempDir dir_;
};

TEST_F(ScriptedProgram, AConversionFromStartToEnd) {
  // Typed in capitals while the file is lower case: the image must still be found, and the board
  // takes the lower-case name, cave.brd.
  const auto result = run("xCAVE\nThe Cave\n");
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(TempDir::read(dir_ / "cave.brd"), boardFileImage(testing::screenOfImageFile(dir_ / "cave.bsv").bytes(), "The Cave", false));
  // The listing, the prompts and the typed lines, as bytes with CR LF line ends.
  EXPECT_EQ(result.output.rfind(listing(), 0), 0u) << result.output;
  // The search starts at " Bytes free" because the number before it depends on the disk.
  EXPECT_NE(result.output.find(" Bytes free\r\nEnter file name:CAVE\r\n"
                               "Enter a name for this board (max 33 chars):\r\nThe Cave\r\n"),
            std::string::npos)
      << result.output;
}

TEST_F(ScriptedProgram, CarriageReturnLineEndsAndTheOption) {
  // Each CR LF must count as one line end. The first passes the intro; if its LF were read
  // separately, it would end the file name as empty and give "Bad file name". The last pair leaves
  // the board name empty.
  const auto result = run("\r\ncave\r\n\r\n", {"-NoCompress"});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(TempDir::read(dir_ / "cave.brd").size(), 4708u);
}

TEST_F(ScriptedProgram, EndingsAndTheirStatus) {
  struct Case {
    const char* name;
    const char* input;
    int status;
    const char* outputEnd;  // how standard output ends
  };
  // The explicit length keeps the zero bytes: 7 escaped bytes and 2 letters make 9. The literal is
  // split before "ab" because both letters are hex digits and would otherwise join the \x0F
  // escape.
  dir_.write("short.bsv", std::string("\xFD\x00\xB8\x00\x00\xA0\x0F" "ab", 9));
  for (auto c : {
           // Running out of input is a normal end at the intro key but an error at a prompt, where
           // the address tells which one: 0107 for the file name, 0505 for the board name. A break
           // gives 130, the shell's 128 plus SIGINT's 2.
           Case{"input ends at the intro key", "", 0, ""},
           Case{"missing image", "xnothere\n", 1, "Enter file name:nothere\r\n\r\nFile not found in module QUARNEL  at address 0000:010A\r\n"},
           Case{"input ends inside the file name", "xcav", 1, "\r\nInput past end of file in module QUARNEL  at address 0000:0107\r\n"},
           Case{"input ends inside the board name", "xcave\nAb", 1, "\r\nInput past end of file in module QUARNEL  at address 0000:0505\r\n"},
           Case{"bad name", "xa|b\n", 1, "\r\nBad file name in module QUARNEL  at address 0000:010A\r\n"},
           Case{"drive letter", "xc:cave\n", 1, "\r\nDevice unavailable in module QUARNEL  at address 0000:010A\r\n"},
           Case{"empty name", "x\n", 1, "\r\nBad file name in module QUARNEL  at address 0000:010A\r\n"},
           Case{"device name", "xKYBD:\n", 1, "\r\nIllegal function call in module QUARNEL  at address 0000:010A\r\n"},
           Case{"missing directory", "xnodir\\cave\n", 1, "\r\nPath not found in module QUARNEL  at address 0000:010A\r\n"},
           Case{"short image", "xshort\n", 1, "\r\nBad file mode in module QUARNEL  at address 0000:010A\r\n"},
           Case{"break at the file name", "xca\x03", 130, "*Break*"},
           Case{"break at the board name", "xcave\nAb\x03", 130, "*Break*"},
       }) {
    SCOPED_TRACE(c.name);
    const auto result = run(c.input);
    EXPECT_EQ(result.exitStatus, c.status);
    const std::string end = c.outputEnd;
    // Must stop the test here: with shorter output the subtraction below would wrap around and
    // substr would throw.
    ASSERT_GE(result.output.size(), end.size()) << result.output;
    EXPECT_EQ(result.output.substr(result.output.size() - end.size()), end) << result.output;
    EXPECT_EQ(result.output.find("Hit any key"), std::string::npos) << "no return prompt without a terminal";
    // The cases share one folder, so a board written by one would also show up in those after it.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "cave.brd"));
  }
}

TEST_F(ScriptedProgram, MissingIntroAndNoImages) {
  std::filesystem::remove(dir_ / "cave.bsv");
  // The whole output is compared, which shows that the run ends after an empty listing, before it
  // asks for a file name.
  auto result = run("x");
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.output, std::filesystem::canonical(dir_.path()).string() +
                               "\r\n\r\nFile not found in module QUARNEL  at address 0000:0106\r\n");
  // Installed, or run from its build folder, the program has an intro of
  // its own; a copy elsewhere has none.
  std::filesystem::remove(dir_ / "INTRO.SCR");
  // Started directly because run() is tied to the program in the build folder. The images are
  // still gone too, so address 0103 instead of 0106 shows that the intro is looked for first.
  result = testing::runProcess(testing::copyOutsideBuild(QUARNEL_BINARY), {}, "x", dir_.path());
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.output, "\r\nFile not found in module QUARNEL  at address 0000:0103\r\n");
}

TEST_F(ScriptedProgram, RunFromItsBuildFolderItShowsTheShippedIntro) {
  std::filesystem::remove(dir_ / "INTRO.SCR");
  const auto result = run("xcave\nThe Cave\n");
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  EXPECT_EQ(TempDir::read(dir_ / "cave.brd"),
            boardFileImage(testing::screenOfImageFile(dir_ / "cave.bsv").bytes(), "The Cave", false));
}

TEST_F(ScriptedProgram, ADirectoryOfTheBoardFilesNameIsRefused) {
  std::filesystem::create_directory(dir_ / "cave.brd");
  const auto result = run("xcave\nNew\n");
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.output.find("Path/File access error in module QUARNEL  at address 0000:0509\r\n"), std::string::npos)
      << result.output;
  // Also catches a temporary file left inside the directory.
  EXPECT_TRUE(std::filesystem::is_empty(dir_ / "cave.brd"));
}

TEST_F(ScriptedProgram, AReadOnlyBoardFileStaysAsItWas) {
  const auto target = dir_.write("cave.brd", "old");
  // Replacing a file by rename needs write permission on the folder, not on the file, so a
  // read-only target has to be refused on its own account.
  std::filesystem::permissions(target, std::filesystem::perms::owner_read);
  const auto result = run("xcave\nNew\n");
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.output.find("Path/File access error in module QUARNEL  at address 0000:0509\r\n"), std::string::npos)
      << result.output;
  EXPECT_EQ(TempDir::read(target), "old");
  // The three are INTRO.SCR, cave.bsv and the old cave.brd.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 3) << "no temporary file left";
}

// In a UTF-8 locale a script's text is UTF-8 both ways; in the C locale
// every byte is itself, the program's own code page 437.
constexpr const char* kUtf8Locale = "C.UTF-8";

bool haveUtf8Locale() {
  // Asks only whether the locale can be loaded; the test process keeps its own.
  const locale_t locale = ::newlocale(LC_CTYPE_MASK, kUtf8Locale, static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return false;
  ::freelocale(locale);
  return true;
}

TEST_F(ScriptedProgram, TheBoardNameIsReadInTheLocalesEncoding) {
  if (!haveUtf8Locale()) GTEST_SKIP() << "the system has no " << kUtf8Locale << " locale";
  const TextScreen picture = testing::screenOfImageFile(dir_ / "cave.bsv");
  struct Case {
    const char* locale;
    const char* storedName;
  };
  // Both runs get the same bytes. C3 B6 is one letter in UTF-8 and is stored as the single byte
  // 94; in the C locale both bytes are kept, so the stored name is one byte longer.
  for (const Case& c : {Case{kUtf8Locale, "H\x94hle"}, Case{"C", "H\xC3\xB6hle"}}) {
    SCOPED_TRACE(c.locale);
    const auto result = runInLocale(c.locale, "xcave\nH\xC3\xB6hle\n");
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_EQ(TempDir::read(dir_ / "cave.brd"), boardFileImage(picture.bytes(), c.storedName, false));
    // Either way the name goes out as it came in.
    EXPECT_NE(result.output.find("(max 33 chars):\r\nH\xC3\xB6hle\r\n"), std::string::npos) << result.output;
  }
}

TEST_F(ScriptedProgram, NamesAreListedAndLoadedInTheLocalesEncoding) {
  if (!haveUtf8Locale()) GTEST_SKIP() << "the system has no " << kUtf8Locale << " locale";
  std::filesystem::copy_file(dir_ / "cave.bsv", dir_ / "caf\xC3\xA9.bsv");
  std::filesystem::copy_file(dir_ / "cave.bsv", dir_ / "\xE2\x82\xACuro.bsv");
  struct Case {
    const char* locale;
    const char* typedName;  // how the script spells "café"
    const char* listed;     // the entries line
  };
  // Padding counts characters, not bytes: "caf\xC3\xA9" is five bytes but still gets four spaces.
  // The euro name comes first although its first byte, E2, is above "c", which fits an order by
  // the shown "?".
  const Case cases[] = {
      {kUtf8Locale, "caf\xC3\xA9", "?uro    .bsv      caf\xC3\xA9    .bsv      cave    .bsv      \r\n"},
      {"C", "caf\x82", "?uro    .bsv      caf\x82    .bsv      cave    .bsv      \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    // Without this the second round could pass on the first round's board. Removing a file that is
    // not there is no error.
    std::filesystem::remove(dir_ / "caf\xC3\xA9.brd");
    const auto result = runInLocale(c.locale, std::string("x") + c.typedName + "\nN\n");
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    // A character that code page 437 lacks is one "?", whatever its length.
    EXPECT_NE(result.output.find("\r\n" + std::string(c.listed)), std::string::npos) << result.output;
    EXPECT_TRUE(std::filesystem::exists(dir_ / "caf\xC3\xA9.brd"));
  }
  // In the C locale the bytes of UTF-8 are two characters of code page 437.
  const auto result = runInLocale("C", "xcaf\xC3\xA9\n");
  // No board name is supplied, since the load fails before one is asked for.
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.output.find("File not found in module QUARNEL  at address 0000:010A"), std::string::npos)
      << result.output;
}

}  // namespace
}  // namespace quarnel
