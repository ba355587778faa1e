// quarnel-art show as a person sees it: through a pseudo-terminal into a
// terminal emulator, every cell of the picture in its glyph and colours;
// and through a pipe, the same text in 24-bit colour for less -R.
#include <gtest/gtest.h>

#include <string>

#include "art/picture/window.h"
#include "screen/cp437.h"
#include "screen/pc_colours.h"
#include "screen/terminal/colour_palette.h"
#include "support/art_runs.h"
#include "support/pty_terminal.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

using testing::cellBytes;
using testing::PtyOptions;
using testing::PtyTerminal;
using testing::randomCells;
using testing::TempDir;

// Writes known cells to a BIN file, runs the show command on it and compares what comes out with
// those cells. shown() runs the command in an emulated terminal and returns it after the exit, so
// the tests can look at single cells; the last test reads a pipe instead and checks escape
// sequences and line counts. Expected colours come from the PC colour table, turned here into the
// emulator's own colour type so that the two compare directly.
testing::Rgb emulatorRgb(int pcColour) {
  const Rgb colour = kPcColours[static_cast<std::size_t>(pcColour)];
  return {colour.red, colour.green, colour.blue};
}

// Random cells without glyph 0, whose warning would come before the picture.
WindowCells pictureCells(unsigned seed) {
  WindowCells cells = randomCells(seed);
  // Glyphs stand at even offsets and attributes at odd ones, so the step of two leaves the colours
  // alone.
  for (std::size_t at = 0; at < cells.size(); at += 2)
    if (cells[at] == 0) cells[at] = 'A';
  return cells;
}

// Shows `file` on a terminal of 30 rows in `env`; the terminal once it ended.
std::unique_ptr<PtyTerminal> shown(const TempDir& dir, const std::vector<std::string>& args,
                                   std::vector<std::pair<std::string, std::string>> env) {
  PtyOptions options;
  options.program = QUARNEL_ART_BINARY;
  options.workingDir = dir.path();
  options.args = args;
  options.env = std::move(env);
  // The picture has 25 rows; the spare ones keep it from scrolling and leave row 25 free to be
  // checked for colours running on.
  options.rows = 30;
  auto terminal = std::make_unique<PtyTerminal>(options);
  // Waiting for the exit comes before any cell is read, as the picture could be half drawn until
  // then. The check after it is an EXPECT because an ASSERT cannot stand in a function that
  // returns a value.
  const auto exit = terminal->waitExit();
  EXPECT_TRUE(exit && exit->exited && exit->code == 0) << terminal->screenText();
  return terminal;
}

TEST(ArtShow, EveryCellOnTheTerminalIsThePicturesGlyphInItsColours) {
  TempDir dir;
  const WindowCells cells = pictureCells(7);
  dir.write("pic.bin", cellBytes(cells));
  const auto terminal = shown(dir, {"show", "pic.bin"}, {{"COLORTERM", "truecolor"}});
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      // Two bytes a cell: row 3, column 4 is cell 244, with its glyph at 488 and its attribute at
      // 489.
      const std::uint8_t glyph = cells[static_cast<std::size_t>((row * 80 + column) * 2)];
      const std::uint8_t attribute = cells[static_cast<std::size_t>((row * 80 + column) * 2 + 1)];
      const testing::PtyCell cell = terminal->cell(row, column);
      const std::string where = "row " + std::to_string(row) + " column " + std::to_string(column) + ": " +
                                testing::describeCell(cell);
      ASSERT_EQ(cell.ch, cp437::toUnicode(glyph)) << where;
      ASSERT_EQ(cell.fg, emulatorRgb(attribute & 0x0F)) << where;
      // Bit 7 is blink, so only three bits are left for the background: attribute 0xDB is
      // foreground 11 on background 5, blinking. Without the mask the background would come out as
      // 13.
      ASSERT_EQ(cell.bg, emulatorRgb((attribute >> 4) & 0x07)) << where;
      ASSERT_EQ(cell.blink, (attribute & 0x80) != 0) << where;
    }
  }
  // Nothing of the picture's colours runs on below it.
  EXPECT_TRUE(terminal->cell(25, 0).bgDefault) << testing::describeCell(terminal->cell(25, 0));
}

TEST(ArtShow, AOneTwoFiftySixColourTerminalGetsItsNearestEntries) {
  TempDir dir;
  const WindowCells cells = pictureCells(8);
  dir.write("pic.bin", cellBytes(cells));
  const auto terminal = shown(dir, {"show", "pic.bin"}, {{"TERM", "xterm-256color"}});
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      const std::uint8_t attribute = cells[static_cast<std::size_t>((row * 80 + column) * 2 + 1)];
      const testing::PtyCell cell = terminal->cell(row, column);
      // Palette indexes are compared here, not RGB values, so this also fails if the command sends
      // 24-bit colours or picks another entry.
      ASSERT_EQ(cell.fgIndex, nearestPaletteEntry(attribute & 0x0F)) << row << " " << column;
      ASSERT_EQ(cell.bgIndex, nearestPaletteEntry((attribute >> 4) & 0x07)) << row << " " << column;
    }
  }
}

TEST(ArtShow, ABoardShowsAsThePictureItReadsBackAs) {
  TempDir dir;
  WindowCells cells{};
  for (std::size_t at = 0; at < cells.size(); at += 2) {
    cells[at] = 219;
    cells[at + 1] = 0x06;
  }
  // Only the glyph changes; the attribute stays 0x06. The board shows this cell on background 1
  // all the same, which tells its picture from the one in pic.bin.
  cells[(3 * 80 + 4) * 2] = 2;
  dir.write("pic.bin", cellBytes(cells));
  // No -o is given, so the board lands beside its source as pic.brd, the file shown next.
  ASSERT_EQ(testing::runArt({"board", "pic.bin", "--name", "B"}, dir.path()).exitStatus, 0);
  const auto terminal = shown(dir, {"show", "pic.brd"}, {{"COLORTERM", "truecolor"}});
  EXPECT_EQ(terminal->cell(0, 0).ch, U'\u2588');
  EXPECT_EQ(terminal->cell(0, 0).fg, emulatorRgb(6));
  EXPECT_EQ(terminal->cell(3, 4).ch, U'\u263B');
  EXPECT_EQ(terminal->cell(3, 4).bg, emulatorRgb(1));  // the smiley tile, 0x1F
  EXPECT_EQ(terminal->cell(0, 60).ch, U' ');                     // right of the board: blank
}

TEST(ArtShow, ToAPipeTheTextIsUtf8In24BitColourUnlessTheEnvironmentSaysOtherwise) {
  TempDir dir;
  // Each pair of bytes is one cell, so 4,000 bytes make 2,000 cells, all of glyph 219 in attribute
  // 0xDB. Its bit 7 is why the sequences below begin with 0;5, reset and then blink.
  dir.write("pic.bin", std::string(4000, '\xDB'));  // full blocks, attribute 0xDB
  // COLORTERM is emptied so that the setting of whoever runs the tests cannot decide the result.
  // TERM names a 256-colour terminal, yet 24-bit colour is expected: in a pipe TERM alone does not
  // lower it, while COLORTERM=256 below does.
  const auto plain = testing::runProcess(QUARNEL_ART_BINARY, {"show", "pic.bin"}, "", dir.path(),
                                         {{"COLORTERM", ""}, {"TERM", "xterm-256color"}});
  EXPECT_EQ(plain.exitStatus, 0) << plain.errors;
  EXPECT_EQ(plain.output.rfind("\x1b[0;5;38;2;", 0), 0U) << plain.output.substr(0, 40);
  // Two blocks side by side show that neighbours in the same colours share one escape sequence.
  EXPECT_NE(plain.output.find("\u2588\u2588"), std::string::npos);
  int lines = 0;
  for (const char c : plain.output) lines += c == '\n' ? 1 : 0;
  EXPECT_EQ(lines, 25);
  const auto palette = testing::runProcess(QUARNEL_ART_BINARY, {"show", "pic.bin"}, "", dir.path(),
                                           {{"COLORTERM", "256"}, {"TERM", "xterm-256color"}});
  EXPECT_EQ(palette.output.rfind("\x1b[0;5;38;5;", 0), 0U) << palette.output.substr(0, 40);
  // At 40 columns the 2,000 cells fill 50 rows, and --whole is expected to print them all, not
  // just a window of 25.
  const auto whole = testing::runProcess(QUARNEL_ART_BINARY, {"show", "pic.bin", "--whole", "--width", "40"}, "",
                                         dir.path(), {{"COLORTERM", ""}});
  lines = 0;
  for (const char c : whole.output) lines += c == '\n' ? 1 : 0;
  EXPECT_EQ(lines, 50);
}

}  // namespace
}  // namespace quarnel
