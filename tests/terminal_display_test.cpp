// What the terminal display shows, read back from an independent terminal
// emulator: glyphs, colours in each colour mode, the cursor, and redraws.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "screen/cp437.h"
#include "support/pty_terminal.h"

namespace quarnel {
namespace {

using namespace std::chrono_literals;
using testing::PtyCursorShape;
using testing::PtyOptions;
using testing::PtyTerminal;
using testing::Rgb;

const std::string kDriver = std::string(QUARNEL_DRIVER_DIR) + "/terminal_driver";

PtyOptions driver(std::vector<std::pair<std::string, std::string>> env = {}) {
  PtyOptions options;
  options.program = kDriver;
  options.env = std::move(env);
  return options;
}

// The picture is up once the light shade glyph of row 2 shows.
bool pictureShown(const PtyTerminal& term) { return term.cell(2, 176 - 160).ch == U'\u2591'; }

void waitForPicture(PtyTerminal& term) {
  ASSERT_TRUE(term.waitUntil([&] { return pictureShown(term); })) << term.screenText();
  term.settle();
}

// The colours a PC shows, written out here on their own.
constexpr std::array<Rgb, 16> kPcColours = {{{0, 0, 0}, {0, 0, 170}, {0, 170, 0}, {0, 170, 170},
                                             {170, 0, 0}, {170, 0, 170}, {170, 85, 0}, {170, 170, 170},
                                             {85, 85, 85}, {85, 85, 255}, {85, 255, 85}, {85, 255, 255},
                                             {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}}};
// The ANSI colour index of each PC colour: the two orders differ in red and blue.
constexpr std::array<int, 16> kAnsiIndex = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

TEST(TerminalDisplay, DrawsEveryGlyphAsItsCharacter) {
  PtyTerminal term(driver());
  waitForPicture(term);
  for (int g = 0; g < 256; ++g)
    EXPECT_EQ(term.cell(g / 80, g % 80).ch, cp437::toUnicode(static_cast<std::uint8_t>(g))) << "glyph " << g;
}

TEST(TerminalDisplay, ControlBytesDrawAsSymbols) {
  PtyTerminal term(driver());
  waitForPicture(term);
  std::string arrows;
  for (int x = 0; x < 80; ++x) arrows += "\u2190";
  EXPECT_EQ(term.rowText(10), arrows);
  EXPECT_EQ(term.rowText(11), "\u2022\u25D8\u25CB\u25D9\u2642\u2640\u266A\u00A2\u2302");
  // Nothing moved: the rows around them are as drawn, and no bell rang into the picture.
  EXPECT_EQ(term.rowText(9), "");
  EXPECT_EQ(term.rowText(12), "");
  EXPECT_EQ(term.rowText(15), "A");
  EXPECT_EQ(term.cursor().visible, false);
}

// An entry of the xterm 256-colour palette as xterm draws it (the
// emulator's own palette has other cube levels).
Rgb xtermColour(int index) {
  if (index >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + (index - 232) * 10);
    return {grey, grey, grey};
  }
  constexpr std::array<std::uint8_t, 6> levels = {0, 95, 135, 175, 215, 255};
  const int cube = index - 16;
  return {levels[static_cast<std::size_t>(cube / 36)], levels[static_cast<std::size_t>(cube / 6 % 6)],
          levels[static_cast<std::size_t>(cube % 6)]};
}

enum class Expect { Exact, Palette, Basic16, BoldBright };

struct ColourCase {
  const char* name;
  Expect expect;
  std::vector<std::pair<std::string, std::string>> env;
};

class TerminalColours : public ::testing::TestWithParam<ColourCase> {};

// Each of the 256 attribute bytes, in the mode the environment asks for.
TEST_P(TerminalColours, ShowEveryAttribute) {
  PtyTerminal term(driver(GetParam().env));
  waitForPicture(term);
  const Expect expect = GetParam().expect;
  for (int a = 0; a < 256; ++a) {
    const auto cell = term.cell(5 + a / 80, a % 80);
    const int fg = a & 15, bg = (a >> 4) & 7;
    SCOPED_TRACE("attribute " + std::to_string(a) + ": " + testing::describeCell(cell));
    ASSERT_EQ(cell.ch, U'X');
    EXPECT_FALSE(cell.fgDefault);
    EXPECT_FALSE(cell.bgDefault);
    EXPECT_EQ(cell.blink, (a & 0x80) != 0);
    if (expect == Expect::Exact) {
      EXPECT_EQ(cell.fg, kPcColours[fg]);
      EXPECT_EQ(cell.bg, kPcColours[bg]);
    } else if (expect == Expect::Palette) {
      // Never one of the 16 that the terminal's theme may change, and near
      // the PC colour: no channel more than 25 off.
      ASSERT_GE(cell.fgIndex, 16);
      ASSERT_GE(cell.bgIndex, 16);
      for (auto [index, want] : {std::pair{cell.fgIndex, kPcColours[fg]}, std::pair{cell.bgIndex, kPcColours[bg]}}) {
        const Rgb got = xtermColour(index);
        EXPECT_LE(std::abs(got.r - want.r), 25) << index;
        EXPECT_LE(std::abs(got.g - want.g), 25) << index;
        EXPECT_LE(std::abs(got.b - want.b), 25) << index;
      }
    } else if (expect == Expect::Basic16) {
      EXPECT_EQ(cell.fgIndex, kAnsiIndex[fg]);
      EXPECT_EQ(cell.bgIndex, kAnsiIndex[bg]);
    } else {  // the Linux console: bright as bold
      EXPECT_EQ(cell.fgIndex, kAnsiIndex[fg] & 7);
      EXPECT_EQ(cell.bold, fg >= 8);
      EXPECT_EQ(cell.bgIndex, kAnsiIndex[bg]);
    }
  }
  // The rest of the screen has its colours set too.
  for (int row : {0, 12, 20})
    for (int column : {0, 79}) {
      EXPECT_FALSE(term.cell(row, column).fgDefault) << row << "," << column;
      EXPECT_FALSE(term.cell(row, column).bgDefault) << row << "," << column;
    }
}

const ColourCase kColourCases[] = {
    {"truecolor", Expect::Exact, {{"COLORTERM", "truecolor"}}},
    {"truecolor_24bit", Expect::Exact, {{"COLORTERM", "24bit"}, {"TERM", "xterm"}}},
    {"palette256", Expect::Palette, {{"TERM", "xterm-256color"}}},
    {"palette256_screen", Expect::Palette, {{"TERM", "screen-256color"}}},
    {"basic16", Expect::Basic16, {{"TERM", "xterm"}}},
    {"basic16_unknown_terminal", Expect::Basic16, {{"TERM", ""}}},
    {"linux_console", Expect::BoldBright, {{"TERM", "linux"}}},
};
INSTANTIATE_TEST_SUITE_P(Modes, TerminalColours, ::testing::ValuesIn(kColourCases),
                         [](const ::testing::TestParamInfo<ColourCase>& c) { return std::string(c.param.name); });

TEST(TerminalDisplay, TrueColourWith24BitNameShowsExactColours) {
  PtyTerminal term(driver({{"COLORTERM", "24bit"}, {"TERM", "xterm"}}));
  waitForPicture(term);
  const auto yellowOnBlue = term.cell(5 + 0x1E / 80, 0x1E % 80);
  EXPECT_EQ(yellowOnBlue.fg, (Rgb{255, 255, 85}));
  EXPECT_EQ(yellowOnBlue.bg, (Rgb{0, 0, 170}));
}

TEST(TerminalDisplay, CursorHiddenUntilShownThenInEachShape) {
  PtyTerminal term(driver());
  waitForPicture(term);
  EXPECT_FALSE(term.cursor().visible);

  term.send("u");
  ASSERT_TRUE(term.waitUntil([&] { return term.cursor().visible; }));
  EXPECT_EQ(term.cursor().row, 12);
  EXPECT_EQ(term.cursor().column, 5);
  EXPECT_EQ(term.cursor().shape, PtyCursorShape::Underline);

  term.send("b");
  ASSERT_TRUE(term.waitUntil([&] { return term.cursor().shape == PtyCursorShape::Block; }));
  EXPECT_TRUE(term.cursor().visible);
  EXPECT_EQ(term.cursor().column, 6);

  term.send("h");
  ASSERT_TRUE(term.waitUntil([&] { return !term.cursor().visible; }));
}

TEST(TerminalDisplay, SendsOnlyWhatChanged) {
  PtyTerminal term(driver());
  waitForPicture(term);
  const std::size_t fullFrame = term.bytesReceived();
  term.send("x");
  ASSERT_TRUE(term.waitForText("B", 15));
  term.settle();
  const std::size_t update = term.bytesReceived() - fullFrame;
  // One cell and the status line, against thousands for the whole screen.
  EXPECT_LT(update, 200u);
  EXPECT_GT(fullFrame, 4000u);
  EXPECT_EQ(term.rowText(24), "keys 1: byte 120");
}

TEST(TerminalDisplay, ClearsTheWholeTerminalAtTakeover) {
  PtyOptions options = driver();
  options.program = "/bin/sh";
  options.args = {"-c", "printf '\\033[30;90Hleftover\\033[3;70Hleft'; exec \"$0\"", kDriver};
  options.rows = 32;
  options.columns = 100;
  PtyTerminal term(options);
  waitForPicture(term);
  EXPECT_EQ(term.rowText(29), "");
  EXPECT_EQ(term.rowText(2).find("left"), std::string::npos);
}

TEST(TerminalDisplay, TooSmallTerminalShowsANoticeUntilEnlarged) {
  PtyOptions options = driver();
  options.rows = 20;
  options.columns = 60;
  PtyTerminal term(options);
  ASSERT_TRUE(term.waitForText("80 x 25", std::nullopt)) << term.screenText();
  EXPECT_FALSE(pictureShown(term));

  term.resize(25, 80);
  waitForPicture(term);
  EXPECT_EQ(term.rowText(10).substr(0, 3), "\u2190");
  EXPECT_EQ(term.screenText().find("80 x 25"), std::string::npos);

  // Keys still work meanwhile.
  term.send("x");
  EXPECT_TRUE(term.waitForText("keys 1: byte 120", 24));
}

TEST(TerminalDisplay, ResizeRedrawsInFull) {
  PtyTerminal term(driver());
  waitForPicture(term);
  // Another program scribbles on the terminal; a resize brings the picture back.
  term.writeAsOtherProgram("\x1b[2;1Hscribble\x1b[11;1Hscribble");
  ASSERT_TRUE(term.waitForText("scribble", 1));
  term.resize(30, 90);
  ASSERT_TRUE(term.waitUntil([&] { return term.rowText(1).find("scribble") == std::string::npos; }))
      << term.screenText();
  term.settle();
  EXPECT_EQ(term.cell(10, 0).ch, U'\u2190');
  EXPECT_EQ(term.cell(1, 0).ch, cp437::toUnicode(80));
}

TEST(TerminalDisplay, DrawsOnTheTerminalWhenOutputIsRedirected) {
  PtyOptions options = driver();
  options.program = "/bin/sh";
  options.args = {"-c", "exec \"$0\" > /dev/null", kDriver};
  PtyTerminal term(options);
  waitForPicture(term);
  term.send("u");
  EXPECT_TRUE(term.waitUntil([&] { return term.cursor().visible; }));
}

}  // namespace
}  // namespace quarnel
