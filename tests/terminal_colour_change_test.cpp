// Colour changes between cells, read back from an independent terminal
// emulator: whatever attribute a cell follows, in a first full frame and in
// a later frame that changes only some cells, it shows its own colours.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "support/pty_terminal.h"
#include "tests/drivers/colour_walk.h"

namespace quarnel {
namespace {

using testing::PtyCell;
using testing::PtyOptions;
using testing::PtyTerminal;
using testing::Rgb;

// The colours a PC shows, and the ANSI index of each.
constexpr std::array<Rgb, 16> kPcColours = {{{0, 0, 0}, {0, 0, 170}, {0, 170, 0}, {0, 170, 170},
                                             {170, 0, 0}, {170, 0, 170}, {170, 85, 0}, {170, 170, 170},
                                             {85, 85, 85}, {85, 85, 255}, {85, 255, 85}, {85, 255, 255},
                                             {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}}};
constexpr std::array<int, 16> kAnsiIndex = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

enum class Expect { Exact, Palette, Basic16, BoldBright };

struct ModeCase {
  const char* name;
  Expect expect;
  std::vector<std::pair<std::string, std::string>> env;
};

// Whether a cell shows the attribute, in the way its colour mode shows it.
bool showsAttribute(const PtyCell& cell, std::uint8_t attribute, Expect expect) {
  const int fg = attribute & 15, bg = (attribute >> 4) & 7;
  if (cell.fgDefault || cell.bgDefault || cell.blink != ((attribute & 0x80) != 0)) return false;
  switch (expect) {
    case Expect::Exact:
      return cell.fg == kPcColours[fg] && cell.bg == kPcColours[bg];
    case Expect::Palette:
      // Set by index beyond the themeable 16; which entries, the display
      // test checks, and expectFrame that each colour keeps its own.
      return cell.fgIndex >= 16 && cell.bgIndex >= 16;
    case Expect::Basic16:
      return cell.fgIndex == kAnsiIndex[fg] && cell.bgIndex == kAnsiIndex[bg] && !cell.bold;
    case Expect::BoldBright:
      return cell.fgIndex == (kAnsiIndex[fg] & 7) && cell.bold == (fg >= 8) && cell.bgIndex == kAnsiIndex[bg];
  }
  return false;
}

void PrintTo(const ModeCase& mode, std::ostream* out) { *out << mode.name; }

class ColourChanges : public ::testing::TestWithParam<ModeCase> {};

void expectFrame(const PtyTerminal& term, int frame, Expect expect) {
  // The palette entry first seen for each foreground and background colour.
  std::array<int, 16> foregroundEntry{}, backgroundEntry{};
  foregroundEntry.fill(-1);
  backgroundEntry.fill(-1);
  for (int cell = 0; cell < kScreenCells; ++cell) {
    const std::uint8_t attribute = testing::walkAttribute(cell, frame);
    const PtyCell shown = term.cell(cell / kScreenColumns, cell % kScreenColumns);
    SCOPED_TRACE("frame " + std::to_string(frame) + ", cell " + std::to_string(cell) + ", attribute " +
                 std::to_string(attribute) + ": " + testing::describeCell(shown));
    ASSERT_EQ(shown.ch, static_cast<char32_t>(testing::walkGlyph(cell)));
    ASSERT_TRUE(showsAttribute(shown, attribute, expect));
    if (expect == Expect::Palette) {
      int& fg = foregroundEntry[attribute & 15];
      int& bg = backgroundEntry[(attribute >> 4) & 7];
      if (fg < 0) fg = shown.fgIndex;
      if (bg < 0) bg = shown.bgIndex;
      ASSERT_EQ(shown.fgIndex, fg);
      ASSERT_EQ(shown.bgIndex, bg);
    }
  }
}

TEST_P(ColourChanges, EveryCellShowsItsOwnColoursAfterAnyOther) {
  PtyOptions options;
  options.program = std::string(QUARNEL_DRIVER_DIR) + "/colour_walk_driver";
  options.env = GetParam().env;
  PtyTerminal term(options);
  const int last = kScreenCells - 1;
  ASSERT_TRUE(term.waitUntil([&] {
    return term.cell(last / kScreenColumns, last % kScreenColumns).ch == testing::walkGlyph(last);
  })) << term.screenText();
  term.settle();
  expectFrame(term, 0, GetParam().expect);

  const std::size_t before = term.bytesReceived();
  term.send("n");
  term.settle();
  ASSERT_GT(term.bytesReceived(), before);
  expectFrame(term, 1, GetParam().expect);
  term.send("q");
  ASSERT_TRUE(term.waitExit());
}

const ModeCase kModes[] = {
    {"truecolor", Expect::Exact, {{"COLORTERM", "truecolor"}}},
    {"palette256", Expect::Palette, {{"TERM", "xterm-256color"}}},
    {"basic16", Expect::Basic16, {{"TERM", "xterm"}}},
    {"linux_console", Expect::BoldBright, {{"TERM", "linux"}}},
};
INSTANTIATE_TEST_SUITE_P(Modes, ColourChanges, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<ModeCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace quarnel
