// The error report of the real program at a terminal, as a person sees it:
// written over the picture in the colours of the cells it covers, and the
// old board file left whole when the new one cannot be written.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/pty_terminal.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using testing::PtyOptions;
using testing::PtyTerminal;
using testing::Rgb;
using testing::TempDir;

// The PC text palette, as a terminal in true colour shows it.
constexpr Rgb kPcColours[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// A different colour pair in every column, so that a report in any one
// colour would show.
std::uint8_t pictureAttribute(int column) {
  return static_cast<std::uint8_t>(((column / 15) % 8) << 4 | (column % 15 + 1));
}

std::string colourfulPicture() {
  std::string image("\xFD\x00\xB8\x00\x00\xA0\x0F", 7);
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      image += '.';
      image += static_cast<char>(pictureAttribute(column));
    }
  }
  return image;
}

// A blank intro screen: the header with no data.
const std::string kIntro("\xFD\x00\xB8\x00\x00\x00\x00", 7);

class ReportAtTerminal : public ::testing::Test {
 protected:
  static void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << file;
  }
  static void putFiles(const fs::path& where) {
    writeFile(where / "INTRO.SCR", kIntro);
    writeFile(where / "pic.bsv", colourfulPicture());
  }

  std::unique_ptr<PtyTerminal> start(const fs::path& where) {
    PtyOptions options;
    options.program = QUARNEL_BINARY;
    options.workingDir = where;
    options.env = {{"COLORTERM", "truecolor"}};
    return std::make_unique<PtyTerminal>(options);
  }

  // Runs to the board name and types it; returns the row the report is on.
  int typeBoardName(PtyTerminal& term, const std::string& message) {
    term.send("k");
    EXPECT_TRUE(term.waitForText("Enter file name:")) << term.screenText();
    term.send("pic\r");
    EXPECT_TRUE(term.waitForText("Enter a name for this board")) << term.screenText();
    term.send("Colours\r");
    EXPECT_TRUE(term.waitForText("Hit any key to return to system")) << term.screenText();
    for (int row = 0; row < term.rows(); ++row) {
      if (term.rowText(row).starts_with(message)) return row;
    }
    ADD_FAILURE() << "no report: " << term.screenText();
    return 0;
  }

  // Keys typed during the short pause before the key wait are dropped, so
  // the key is pressed again until the program has taken one.
  static std::optional<testing::PtyExit> answerReturnPrompt(PtyTerminal& term) {
    for (int attempt = 0; attempt < 50; ++attempt) {
      term.send("k");
      if (auto exit = term.waitExit(std::chrono::milliseconds(200))) return exit;
    }
    return std::nullopt;
  }

  TempDir dir_;
};

TEST_F(ReportAtTerminal, TakesTheColoursOfTheCellsItCovers) {
  putFiles(dir_.path());
  const auto board = dir_.write("pic.brd", "old board");
  fs::permissions(board, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  auto term = start(dir_.path());

  const int row = typeBoardName(*term, "Path/File access error");
  const std::string report = "Path/File access error in module QUARNEL  at address 0000:0509";
  EXPECT_EQ(term->rowText(row).substr(0, report.size()), report);
  EXPECT_EQ(term->rowText(row).substr(report.size()), std::string(80 - report.size(), '.'));
  EXPECT_EQ(term->rowText(row + 1), std::string(80, '.'));  // the empty line: nothing written
  EXPECT_TRUE(term->rowText(row + 2).starts_with("Hit any key to return to system"));
  for (int r : {row, row + 2}) {
    for (int column = 0; column < 80; ++column) {
      const auto cell = term->cell(r, column);
      const std::uint8_t attribute = pictureAttribute(column);
      ASSERT_EQ(cell.fg, kPcColours[attribute & 0x0F]) << "row " << r << " column " << column << ": "
                                                       << testing::describeCell(cell);
      ASSERT_EQ(cell.bg, kPcColours[(attribute >> 4) & 0x07]) << "row " << r << " column " << column;
    }
  }

  const auto exit = answerReturnPrompt(*term);
  ASSERT_TRUE(exit.has_value()) << term->screenText();
  EXPECT_EQ(exit->code, 1);
  EXPECT_EQ(TempDir::read(board), "old board");

  // Printed on the shell's screen at the end, the report keeps those colours.
  EXPECT_FALSE(term->onAlternateScreen());
  int printed = -1;
  for (int r = 0; r < term->rows(); ++r)
    if (term->rowText(r).starts_with(report)) printed = r;
  ASSERT_GE(printed, 0) << term->screenText();
  for (int column = 0; column < 80; ++column) {
    const auto cell = term->cell(printed, column);
    const std::uint8_t attribute = pictureAttribute(column);
    ASSERT_EQ(cell.fg, kPcColours[attribute & 0x0F]) << "column " << column << ": " << testing::describeCell(cell);
    ASSERT_EQ(cell.bg, kPcColours[(attribute >> 4) & 0x07]) << "column " << column;
  }
}

TEST_F(ReportAtTerminal, ADiskThatIsFullKeepsTheOldBoardFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs the superuser";
  const fs::path disk = dir_ / "disk";
  fs::create_directory(disk);
  if (::mount("quarnel-test", disk.c_str(), "tmpfs", 0, "size=64k,mode=0777") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  }
  struct Unmount {
    fs::path where;
    ~Unmount() { ::umount2(where.c_str(), MNT_DETACH); }
  } unmount{disk};

  putFiles(disk);
  writeFile(disk / "pic.brd", "old board");
  testing::fillFileSystem(disk / "filler");
  auto term = start(disk);

  const int row = typeBoardName(*term, "Disk full");
  EXPECT_TRUE(term->rowText(row).starts_with("Disk full in module QUARNEL  at address 0000:05")) << term->screenText();
  const auto exit = answerReturnPrompt(*term);
  ASSERT_TRUE(exit.has_value()) << term->screenText();
  EXPECT_EQ(exit->code, 1);
  EXPECT_EQ(TempDir::read(disk / "pic.brd"), "old board");
  for (const auto& entry : fs::directory_iterator(disk)) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".quarnel-")) << entry.path();
  }
}

}  // namespace
}  // namespace quarnel
