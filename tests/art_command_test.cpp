// quarnel-art as a user runs it: help and version, usage errors, batches in
// which a file fails, refused inputs, outputs that would replace an input,
// standard output, folders, --strict, and what info says.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "art/formats/write_bsv.h"
#include "art/picture/window.h"
#include "board/board_file.h"
#include "support/art_runs.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

using testing::cellBytes;
using testing::randomCells;
using testing::runArt;
using testing::TempDir;
namespace fs = std::filesystem;

// Random cells without glyph 0, which every subcommand warns of (it is a
// text element on a board).
WindowCells screenCells(unsigned seed) {
  // A cell is two bytes, the glyph at the even offset and the attribute at the odd one. Stepping
  // by two changes glyph bytes only, so an attribute of 0 stays as it is. The same seed must give
  // the same cells, since the tests call this again to build the expected output.
  WindowCells cells = randomCells(seed);
  for (std::size_t at = 0; at < cells.size(); at += 2)
    if (cells[at] == 0) cells[at] = 'A';
  return cells;
}

// A raw 80 x 25 screen: BIN of exactly 4,000 bytes.
std::string screenBin(unsigned seed) { return cellBytes(screenCells(seed)); }

// Directory iteration has no defined order, so the names are sorted before they are compared with
// a list. Subfolders appear by name, but their contents are not listed.
std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ArtCommand, HelpAndVersionForTheCommandAndEachSubcommand) {
  TempDir dir;
  const auto version = runArt({"--version"}, dir.path());
  EXPECT_EQ(version.exitStatus, 0);
  // rfind with position 0 can match only at the very start, so this checks the prefix and leaves
  // the version text after it free.
  EXPECT_EQ(version.output.rfind("quarnel-art ", 0), 0U) << version.output;
  const auto help = runArt({"--help"}, dir.path());
  EXPECT_EQ(help.exitStatus, 0);
  for (const char* subcommand : {"import", "export", "render", "board", "info"}) {
    EXPECT_NE(help.output.find(subcommand), std::string::npos) << subcommand;
    const auto own = runArt({subcommand, "--help"}, dir.path());
    EXPECT_EQ(own.exitStatus, 0) << subcommand;
    EXPECT_NE(own.output.find(std::string("quarnel-art ") + subcommand), std::string::npos) << own.output;
  }
}

// Status 2 stands for a wrong command line, status 1 for a file that failed. Both inputs exist and
// are readable, so a missing file cannot be the cause of an error here.
TEST(ArtCommand, UsageErrorsExitWithTwoAndWriteNothing) {
  TempDir dir;
  dir.write("a.bin", screenBin(1));
  dir.write("b.bin", screenBin(2));
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"convert", "a.bin"},
      {"import"},
      {"import", "a.bin", "--bogus"},
      {"import", "a.bin", "--row", "-1"},
      {"import", "a.bin", "--format", "gif"},
      {"import", "a.bin", "b.bin", "-o", "one.bsv"},
      {"export", "a.bin"},
      {"export", "a.bin", "--to", "png"},
      {"board", "a.bin", "--name"},
  };
  for (const auto& arguments : cases) {
    const auto result = runArt(arguments, dir.path());
    std::string shown;
    for (const auto& a : arguments) shown += a + " ";
    EXPECT_EQ(result.exitStatus, 2) << shown << result.errors;
    EXPECT_FALSE(result.errors.empty()) << shown;
    // The cases share one folder, so the listing must still hold just the two inputs after each of
    // them. It also shows that a call with one bad option converts nothing first.
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"a.bin", "b.bin"})) << shown;
  }
}

// two.bin is never created and stands between two good files, so three.bsv proves that the run
// went on past the failure. The failed file sets the exit status to 1 even though two outputs were
// written.
TEST(ArtCommand, AFailingFileIsReportedAndTheRestGoOn) {
  TempDir dir;
  dir.write("one.bin", screenBin(1));
  dir.write("three.bin", screenBin(3));
  const auto result = runArt({"import", "one.bin", "two.bin", "three.bin"}, dir.path());
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.errors,
            "quarnel-art: two.bin: cannot open: No such file or directory\n"
            "quarnel-art: 3 files: 2 done, 0 with warnings, 1 failed\n");
  EXPECT_EQ(TempDir::read(dir / "one.bsv"), bsvFile(screenCells(1)));
  EXPECT_EQ(TempDir::read(dir / "three.bsv"), bsvFile(screenCells(3)));

  // This run finds one.bsv and three.bsv from the run before and replaces them, which is allowed
  // because neither is an input of this call.
  const auto allDone = runArt({"import", "one.bin", "three.bin"}, dir.path());
  EXPECT_EQ(allDone.exitStatus, 0) << allDone.errors;
  EXPECT_EQ(allDone.errors, "quarnel-art: 2 files: 2 done, 0 with warnings, 0 failed\n");
}

TEST(ArtCommand, AnOutputThatCannotBeWrittenIsKeptAndTheRestGoOn) {
  TempDir dir;
  dir.write("one.bin", screenBin(1));
  dir.write("two.bin", screenBin(2));
  dir.write("one.bsv", "old");
  // Only the file loses its write permission; the folder stays writable. Renaming a temporary file
  // over one.bsv needs permission on the folder alone and would succeed, so the refusal has to
  // come from regard for the mode of the existing file.
  fs::permissions(dir / "one.bsv", fs::perms::owner_read);
  const auto result = runArt({"import", "one.bin", "two.bin"}, dir.path());
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.errors,
            "quarnel-art: one.bin: cannot write one.bsv: Permission denied\n"
            "quarnel-art: 2 files: 1 done, 0 with warnings, 1 failed\n");
  EXPECT_EQ(TempDir::read(dir / "one.bsv"), "old");
  EXPECT_EQ(TempDir::read(dir / "two.bsv"), bsvFile(screenCells(2)));
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"one.bin", "one.bsv", "two.bin", "two.bsv"}))
      << "no temporary file is left";
}

TEST(ArtCommand, InputsThatAreNoArtFileAreRefusedWithNothingWritten) {
  TempDir dir;
  fs::create_directory(dir / "folder.bin");
  // Opening a pipe for reading normally waits until something opens it for writing, and nothing
  // here does. A command that opened it in the ordinary way before looking at its type would hang
  // instead of reporting.
  ASSERT_EQ(::mkfifo((dir / "pipe.bin").c_str(), 0600), 0);
  {
    std::ofstream large(dir / "large.bin", std::ios::binary);
  }
  // One byte past the limit. The file is grown by setting its size, so the test writes no data
  // itself, and it had to be created first because resize_file works on an existing file.
  fs::resize_file(dir / "large.bin", kMaxArtFileBytes + 1);
  struct Case {
    const char* file;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"folder.bin", "is a folder, not a file"},
      {"pipe.bin", "not a regular file"},
      {"large.bin", "larger than 16 MiB, more than any art file"},
  };
  for (const Case& c : cases) {
    const auto result = runArt({"import", c.file}, dir.path());
    EXPECT_EQ(result.exitStatus, 1) << c.file;
    // With a single input there is no summary line, so the reason is the whole error output.
    EXPECT_EQ(result.errors, std::string("quarnel-art: ") + c.file + ": " + c.reason + "\n");
  }
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"folder.bin", "large.bin", "pipe.bin"}));
}

TEST(ArtCommand, AnOutputNeverReplacesAnInput) {
  TempDir dir;
  const std::string image = bsvFile(screenCells(4));
  dir.write("pic.bsv", image);
  dir.write("pic.bin", screenBin(5));
  // The link's target is relative to the folder the link is in, so link.bsv leads to pic.bin
  // beside it.
  fs::create_symlink("pic.bin", dir / "link.bsv");
  fs::create_directory(dir / "sub");
  dir.write("sub/pic.bin", screenBin(6));
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    const char* expected;
  };
  // The three outputs reach an input by its default name, by a link and by a longer path, so
  // comparing path text would miss the last two. The path through sub/.. needs the folder sub,
  // which is made above.
  const std::vector<Case> cases = {
      {"beside itself", {"import", "pic.bsv"}, "quarnel-art: pic.bsv: the output pic.bsv would replace an input"},
      {"through a link", {"import", "pic.bin", "-o", "link.bsv"},
       "quarnel-art: pic.bin: the output link.bsv would replace an input"},
      {"another spelling", {"import", "pic.bin", "-o", "./sub/../pic.bin"},
       "quarnel-art: pic.bin: the output ./sub/../pic.bin would replace an input"},
  };
  for (const Case& c : cases) {
    const auto result = runArt(c.arguments, dir.path());
    EXPECT_EQ(result.exitStatus, 1) << c.name;
    // The failure is the last line; a warning on the name may come before it.
    const std::size_t lastLine = result.errors.rfind('\n', result.errors.size() - 2);
    // The search for the last line starts at size - 2 to step over the closing newline. For
    // "w\nf\n", of size 4, it starts at 2, finds the newline at 1 and puts the last line at 2. If
    // no earlier newline exists, there is one line and it starts at 0. The expected text must be
    // found exactly there.
    EXPECT_EQ(result.errors.find(c.expected, lastLine == std::string::npos ? 0 : lastLine + 1),
              lastLine == std::string::npos ? 0 : lastLine + 1)
        << c.name << ": " << result.errors;
    EXPECT_EQ(TempDir::read(dir / "pic.bin"), screenBin(5)) << c.name;
  }
  // Two inputs that would make one output name make two.
  const auto both = runArt({"import", "pic.bin", "sub/pic.bin", "-o", "."}, dir.path());
  // Both inputs would give pic.bsv in the current folder. The first keeps that name and the second
  // takes its extension into the stem, giving pic-bin.bsv. The old pic.bsv may be replaced now, as
  // it is not an input of this call.
  EXPECT_EQ(both.exitStatus, 0) << both.errors;
  EXPECT_EQ(TempDir::read(dir / "pic-bin.bsv"), bsvFile(screenCells(6)));
  EXPECT_EQ(TempDir::read(dir / "pic.bsv"), bsvFile(screenCells(5))) << "written once, from pic.bin";
}

// Two outputs are the same when they are one name in one folder, however the
// folder is reached, even before the file exists.
TEST(ArtCommand, TwoInputsForOneNewOutputThroughALinkedFolderWriteItOnce) {
  TempDir dir;
  dir.write("a.bin", screenBin(6));
  dir.write("a.txt", "not the same picture");
  fs::create_directory_symlink(".", dir / "L");
  // L leads back to the same folder, so a.bsv and L/a.bsv are two spellings of one file that does
  // not exist when the call starts. The second input is refused and the picture from a.bin stays.
  const auto result = runArt({"import", "a.bin", "L/a.txt"}, dir.path());
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.errors,
            "quarnel-art: L/a.txt: the output L/a.bsv was written for another input of this call; name another "
            "with -o\n"
            "quarnel-art: 2 files: 1 done, 0 with warnings, 1 failed\n");
  EXPECT_EQ(TempDir::read(dir / "a.bsv"), bsvFile(screenCells(6)));
}

TEST(ArtCommand, DashWritesToStandardOutputAndAFolderTakesSeveralOutputs) {
  TempDir dir;
  dir.write("a.bin", screenBin(1));
  dir.write("b.bin", screenBin(2));
  const auto toStandardOutput = runArt({"import", "a.bin", "-o", "-"}, dir.path());
  EXPECT_EQ(toStandardOutput.exitStatus, 0);
  // Standard output must hold the image bytes and nothing else, since a message mixed into them
  // would spoil the file for whatever reads it.
  EXPECT_EQ(toStandardOutput.output, bsvFile(screenCells(1)));
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"a.bin", "b.bin"}));

  // The folder has to exist before the call: -o with two inputs is accepted here because it names
  // a folder, while the usage test has one.bsv refused.
  fs::create_directory(dir / "out");
  const auto toFolder = runArt({"import", "a.bin", "b.bin", "-o", "out"}, dir.path());
  EXPECT_EQ(toFolder.exitStatus, 0) << toFolder.errors;
  EXPECT_EQ(TempDir::read(dir / "out/a.bsv"), bsvFile(screenCells(1)));
  EXPECT_EQ(TempDir::read(dir / "out/b.bsv"), bsvFile(screenCells(2)));
}

TEST(ArtCommand, StrictMakesEveryWarningAnError) {
  TempDir dir;
  // Without SAUCE a BIN of any size but 4,000 bytes is 160 columns wide.
  dir.write("wide.bin", screenBin(1) + screenBin(2));
  // The two screens make 8,000 bytes, which is 25 rows of 160 cells at 2 bytes each. Each wide row
  // therefore takes two successive 80-cell rows, and its right half falls outside the window. The
  // warning is still printed under --strict, followed by the line saying that nothing was written.
  const auto strict = runArt({"--strict", "import", "wide.bin"}, dir.path());
  EXPECT_EQ(strict.exitStatus, 1);
  EXPECT_NE(strict.errors.find("quarnel-art: wide.bin: warning: columns 81-160 of 160 lie outside the window\n"),
            std::string::npos)
      << strict.errors;
  EXPECT_NE(strict.errors.find("quarnel-art: wide.bin: nothing written"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "wide.bsv"));

  const auto strictAfter = runArt({"import", "wide.bin", "--strict"}, dir.path());
  EXPECT_EQ(strictAfter.exitStatus, 1) << "--strict after the subcommand counts too";

  // The lenient run comes last because it creates wide.bsv, which would make the check above that
  // no such file exists fail.
  const auto lenient = runArt({"import", "wide.bin"}, dir.path());
  EXPECT_EQ(lenient.exitStatus, 0);
  EXPECT_NE(lenient.errors.find("warning: columns 81-160"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "wide.bsv"));
}

TEST(ArtCommand, BoardTakesQuarnelsSpellingAndCutsLongNames) {
  TempDir dir;
  const WindowCells cells = screenCells(9);
  dir.write("a.bin", cellBytes(cells));
  const auto spelled = runArt({"board", "a.bin", "--name", "Cave", "-NoCompress", "-o", "one.brd"}, dir.path());
  EXPECT_EQ(spelled.exitStatus, 0) << spelled.errors;
  // The last argument of boardFileImage is true for a board without compression, so this shows
  // that -NoCompress with one dash is taken as that option. The board below, made without it, is
  // compared with false.
  EXPECT_EQ(TempDir::read(dir / "one.brd"), boardFileImage(cells, "Cave", true));

  const std::string longName(40, 'n');
  const auto cut = runArt({"board", "a.bin", "--name", longName}, dir.path());
  // A cut name is a warning and not a failure: the status stays 0 and the board is written with
  // the first 33 of the 40 bytes.
  EXPECT_EQ(cut.exitStatus, 0);
  EXPECT_EQ(cut.errors, "quarnel-art: a.bin: warning: the board name is cut to its first 33 bytes\n");
  EXPECT_EQ(TempDir::read(dir / "a.brd"), boardFileImage(cells, std::string(33, 'n'), false));
}

TEST(ArtCommand, InfoTellsFormatSizeSauceAndLosses) {
  TempDir dir;
  dir.write("wide.bin", screenBin(1) + screenBin(2));
  dir.write("screen.bin", screenBin(3));
  const auto result = runArt({"info", "wide.bin", "screen.bin"}, dir.path());
  EXPECT_EQ(result.exitStatus, 0) << result.errors;
  // The columns lost from wide.bin are told in the report on standard output and do not count as a
  // warning, so the summary says 0 with warnings.
  EXPECT_EQ(result.errors, "quarnel-art: 2 files: 2 done, 0 with warnings, 0 failed\n");
  // Each line is looked for anywhere in the output, so neither their order nor which file a line
  // belongs to is checked.
  for (const char* line : {"wide.bin:\n", "  format: bin\n", "  size: 160 x 25 cells\n", "  SAUCE: none\n",
                           "    columns 81-160 of 160 lie outside the window\n", "screen.bin:\n",
                           "  size: 80 x 25 cells\n", "  an import loses: nothing\n"})
    EXPECT_NE(result.output.find(line), std::string::npos) << line << "in\n" << result.output;
}

TEST(ArtCommand, ExportedSauceShowsInInfo) {
  TempDir dir;
  dir.write("pic.bsv", bsvFile(randomCells(2, true)));
  // The group of 25 bytes goes over the 20 that are kept and gives the one warning expected. The
  // title has a letter outside ASCII, so reading it back with info checks that its coding survives
  // both the writing and the reading.
  const auto exported = runArt({"export", "pic.bsv", "--to", "ans", "--ice", "--title", "Café au lait",
                                "--author", "me", "--group", std::string(25, 'g')},
                               dir.path());
  EXPECT_EQ(exported.exitStatus, 0);
  EXPECT_EQ(exported.errors, "quarnel-art: pic.bsv: warning: the group is cut to its first 20 bytes\n");
  const auto info = runArt({"info", "pic.ans"}, dir.path());
  EXPECT_EQ(info.exitStatus, 0) << info.errors;
  for (const char* line : {"  format: ans\n", "  iCE colours: yes (bit 7 is a bright background)\n",
                           "  SAUCE title: \"Café au lait\"\n", "  SAUCE author: \"me\"\n",
                           "  SAUCE data type: 1, file type 1\n", "  SAUCE TInfo1-4: 80 25 0 0\n"})
    EXPECT_NE(info.output.find(line), std::string::npos) << line << "in\n" << info.output;
}

}  // namespace
}  // namespace quarnel
