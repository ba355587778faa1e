// The console operations on the text screen's bytes: printing, control codes,
// new lines and scrolling, the fit rule, colours, the cursor and the key wait.
#include "screen/console.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/run_error.h"
#include "support/scripted_devices.h"

namespace quarnel {
namespace {

using testing::rowText;
using testing::ScriptedDisplay;
using testing::ScriptedKeys;

// Checks the console by driving it with calls and then reading the bytes, cursor and attribute it
// leaves behind. Most tests build a fresh rig, paint the screen so that unwanted changes show,
// place the cursor, make one or two calls and compare. The console works directly on the rig's
// screen, so a printed cell can be read back at once, while the display records only what is shown
// to it. The key tests queue their keys before they wait, since the wait takes them from that
// script.
struct Rig {
  TextScreen screen;
  ScriptedDisplay display;
  ScriptedKeys keys;
  // Members are initialised in the order they are declared, so the three parts the console is
  // given must stand above it.
  Console console{screen, display, keys};
};

// Rows and columns count from 1 here, as they do for the cursor, while cellAt counts from 0 and
// takes the column first. Row 6, column 1 becomes cellAt(0, 5).
std::uint8_t glyphAt(const TextScreen& screen, int row, int column) {
  return screen.glyph(TextScreen::cellAt(column - 1, row - 1));
}
std::uint8_t attributeAt(const TextScreen& screen, int row, int column) {
  return screen.attribute(TextScreen::cellAt(column - 1, row - 1));
}

// Fills every cell with a glyph that tells its row, so moves show.
void paintRows(TextScreen& screen, std::uint8_t attribute) {
  // Row 1 is all 'A', row 24 all 'X' and row 25 all 'Y'. The scrolling tests rely on these letters
  // to tell which row has moved where.
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column)
      screen.setCell(TextScreen::cellAt(column - 1, row - 1), static_cast<std::uint8_t>('A' + row - 1), attribute);
}

// The column may be 81: the row is then full, and the wrap waits for the next character.
void expectCursor(const Console& console, int row, int column) {
  EXPECT_EQ(console.cursorRow(), row);
  EXPECT_EQ(console.cursorColumn(), column);
}

TEST(Console, ClearAfterSettingColoursFillsEveryCell) {
  Rig rig;
  // Painting first and moving off the home position make the clear prove itself: a skipped cell
  // keeps 0x1E, and a cursor left alone stays at 7, 9.
  paintRows(rig.screen, 0x1E);
  rig.console.moveCursor(7, 9);
  rig.console.setColours(0, 7);
  rig.console.clearScreen();
  for (int cell = 0; cell < kScreenCells; ++cell) {
    ASSERT_EQ(rig.screen.glyph(cell), 32) << "cell " << cell;
    // The background goes in the high half of the attribute and the foreground in the low half, so
    // 0 on 7 gives 0x70.
    ASSERT_EQ(rig.screen.attribute(cell), 0x70) << "cell " << cell;
  }
  expectCursor(rig.console, 1, 1);
}

TEST(Console, PrintingIntoTheLastColumnLeavesThePendingWrap) {
  Rig rig;
  rig.console.moveCursor(5, 1);
  rig.console.printText(std::string(80, 'x'));
  expectCursor(rig.console, 5, 81);
  EXPECT_EQ(rowText(rig.screen, 5), std::string(80, 'x'));

  // A second rig starts from the same pending wrap, because ending the line uses it up. The cursor
  // must go down one row, to 6, and not two.
  Rig ended;
  ended.console.moveCursor(5, 1);
  ended.console.printText(std::string(80, 'x'));
  ended.console.endLine();
  expectCursor(ended.console, 6, 1);

  // The first rig still waits at column 81, so this character wraps first and lands in row 6,
  // column 1.
  rig.console.printChar('y');
  EXPECT_EQ(glyphAt(rig.screen, 6, 1), 'y');
  expectCursor(rig.console, 6, 2);
}

TEST(Console, NewLineOnTheLastTextRowScrollsRowsOneToTwentyFourOnly) {
  // Row 25 lies outside the scrolled area, yet a new line from there also scrolls and ends on row
  // 24.
  for (int startRow : {24, 25}) {
    Rig rig;
    paintRows(rig.screen, 0x1E);
    rig.console.setColours(4, 2);
    rig.console.moveCursor(startRow, 10);
    rig.console.endLine();
    expectCursor(rig.console, 24, 1);
    // After one scroll, row r holds the letter that row r + 1 had: row 1 shows 'B' and row 23
    // shows 'X'. Row 24 is left out because it is the new blank row.
    for (int row = 1; row <= 23; ++row)
      EXPECT_EQ(rowText(rig.screen, row), std::string(80, static_cast<char>('A' + row))) << "row " << row;
    EXPECT_EQ(rowText(rig.screen, 24), std::string(80, ' ')) << "from row " << startRow;
    // The new row takes the current colours, 4 on 2, and not the 0x1E of the row that moved up.
    EXPECT_EQ(attributeAt(rig.screen, 24, 1), 0x24);
    EXPECT_EQ(attributeAt(rig.screen, 1, 1), 0x1E) << "scrolled cells keep their attribute";
    EXPECT_EQ(rowText(rig.screen, 25), std::string(80, 'Y')) << "row 25 never scrolls";
  }
}

TEST(Console, PrintedCellsTakeTheCurrentAttributeAndLeaveTheRestAlone) {
  Rig rig;
  paintRows(rig.screen, 0x1E);
  rig.console.setColours(15, 4);
  rig.console.moveCursor(3, 5);
  rig.console.printText("ab");
  // Columns 4 to 7 take in one painted cell on either side of the two printed ones, so writing too
  // far left or right would show.
  EXPECT_EQ(rowText(rig.screen, 3, 4, 7), "CabC");
  EXPECT_EQ(attributeAt(rig.screen, 3, 5), 0x4F);
  EXPECT_EQ(attributeAt(rig.screen, 3, 7), 0x1E);
}

// Printing a text writes its glyphs a row at a time; it must leave exactly
// what printing the same bytes one by one leaves: cells, cursor, scrolling.
TEST(Console, PrintTextActsLikeItsBytesPrintedOneByOne) {
  std::mt19937 random(7);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same texts every run
  const std::string acting = "\x07\x09\x0A\x0B\x0C\x0D\x1C\x1D\x1E\x1F";
  for (int round = 0; round < 300; ++round) {
    // Up to 399 bytes cover almost five rows, so texts often wrap, and those that start low on the
    // screen scroll it as well.
    std::string text(random() % 400, 'x');
    for (char& byte : text) {
      // About one byte in 16 is surely an acting code. The others may be any byte, so acting codes
      // also turn up among them by chance.
      const unsigned pick = random() % 16;
      byte = pick == 0 ? acting[random() % acting.size()] : static_cast<char>(random() % 256);
    }
    const int row = 1 + static_cast<int>(random() % 25);
    const int column = 1 + static_cast<int>(random() % 80);
    Rig whole;
    Rig byByte;
    // Both rigs must start from the same cells, colours and cursor, or the comparison below would
    // say nothing about the printing.
    for (Rig* rig : {&whole, &byByte}) {
      paintRows(rig->screen, 0x1E);
      rig->console.setColours(14, 1);
      rig->console.moveCursor(row, column);
    }
    whole.console.printText(text);
    for (char byte : text) byByte.console.printChar(static_cast<std::uint8_t>(byte));
    ASSERT_TRUE(whole.screen == byByte.screen) << "round " << round;
    ASSERT_EQ(whole.console.cursorRow(), byByte.console.cursorRow()) << "round " << round;
    ASSERT_EQ(whole.console.cursorColumn(), byByte.console.cursorColumn()) << "round " << round;
  }
}

TEST(Console, FitRuleOfPrintTextAndEndLine) {
  const std::string prompt = "Enter a name for this board (max 33 chars):";
  ASSERT_EQ(prompt.size(), 43u);
  struct Case {
    const char* name;
    int startColumn;
    int textRow;  // where the text lands when printed from row 2
    int endRow;   // the cursor row afterwards (always column 1)
  };
  // The prompt takes 43 columns. From column 38 it ends at 38 + 43 - 1 = 80 and stays on row 2;
  // from column 39 it would need column 81, so it moves to row 3. The text that just fits leaves a
  // pending wrap, and ending the line still goes down only one row.
  for (const Case& c : {Case{"from column 1", 1, 2, 3}, Case{"from column 38 it just fits", 38, 2, 3},
                        Case{"from column 39 a new line comes first", 39, 3, 4}}) {
    Rig rig;
    rig.console.moveCursor(2, c.startColumn);
    rig.console.printTextAndEndLine(prompt);
    const int firstColumn = c.textRow == 2 ? c.startColumn : 1;
    EXPECT_EQ(rowText(rig.screen, c.textRow, firstColumn, firstColumn + 42), prompt) << c.name;
    expectCursor(rig.console, c.endRow, 1);
  }
}

TEST(Console, FitRuleBreaksLongTextsAndNeverBreaksAtColumnOne) {
  Rig rig;
  rig.console.moveCursor(4, 1);
  // From column 1 a new line would gain no room, so none is made. The text fills row 4, puts 20
  // characters on row 5, and the cursor ends on row 6.
  rig.console.printTextAndEndLine(std::string(100, 'q'));
  EXPECT_EQ(rowText(rig.screen, 4), std::string(80, 'q')) << "a long text from column 1 starts at once";
  expectCursor(rig.console, 6, 1);

  Rig longText;
  longText.console.moveCursor(4, 2);
  longText.console.printTextAndEndLine(std::string(300, 'q'));
  EXPECT_EQ(glyphAt(longText.screen, 4, 2), ' ') << "a text of 256 bytes or more starts on a new line";
  EXPECT_EQ(glyphAt(longText.screen, 5, 1), 'q');
}

TEST(Console, TabPrintsBlanksToTheNextStop) {
  struct Case {
    const char* name;
    int column;
    int endRow;
    int endColumn;
  };
  // Stops lie 8 columns apart, at 9, 17 and so on. From column 80 one blank fills the row and
  // leaves the wrap pending. From a pending wrap the tab first moves to the next row and then runs
  // to column 9.
  for (const Case& c : {Case{"column 1", 1, 3, 9}, Case{"column 8", 8, 3, 9}, Case{"column 9", 9, 3, 17},
                        Case{"column 80", 80, 3, 81}, Case{"pending wrap", 81, 4, 9}}) {
    Rig rig;
    paintRows(rig.screen, 0x07);
    // The cursor cannot be moved to column 81 directly, so that case goes to column 80 and prints
    // a character there.
    rig.console.moveCursor(3, c.column == 81 ? 80 : c.column);
    if (c.column == 81) rig.console.printChar('z');
    rig.console.printChar(9);
    expectCursor(rig.console, c.endRow, c.endColumn);
    const int from = c.column == 81 ? 1 : c.column;
    const int to = (c.endColumn == 81 ? 80 : c.endColumn - 1);
    EXPECT_EQ(rowText(rig.screen, c.endRow, from, to), std::string(static_cast<std::size_t>(to - from + 1), ' '))
        << c.name;
  }
}

TEST(Console, CursorControlCodes) {
  struct Case {
    const char* name;
    std::uint8_t code;
    int row, column;
    int endRow, endColumn;
  };
  // Moves to the right and left pass from one row to the next, but none crosses between rows 24
  // and 25, and none leaves the screen. So right stays at 24, 80, left stays at 25, 1, and up from
  // row 25 does nothing.
  const Case cases[] = {
      {"right", 28, 5, 10, 5, 11},          {"right at column 80", 28, 5, 80, 6, 1},
      {"right at row 24 end stays", 28, 24, 80, 24, 80}, {"right on row 25", 28, 25, 80, 25, 80},
      {"left", 29, 5, 10, 5, 9},            {"left at column 1", 29, 5, 1, 4, 80},
      {"left at row 1 stays", 29, 1, 1, 1, 1}, {"left at row 25 column 1 stays", 29, 25, 1, 25, 1},
      {"up", 30, 5, 10, 4, 10},             {"up at row 1 stays", 30, 1, 10, 1, 10},
      {"up from row 25 stays", 30, 25, 10, 25, 10}, {"down", 31, 5, 10, 6, 10},
      {"down at row 24 stays", 31, 24, 10, 24, 10}, {"home", 11, 5, 10, 1, 1},
  };
  for (const Case& c : cases) {
    Rig rig;
    paintRows(rig.screen, 0x07);
    const TextScreen before = rig.screen;
    rig.console.moveCursor(c.row, c.column);
    rig.console.printChar(c.code);
    EXPECT_EQ(rig.console.cursorRow(), c.endRow) << c.name;
    EXPECT_EQ(rig.console.cursorColumn(), c.endColumn) << c.name;
    EXPECT_TRUE(rig.screen == before) << c.name << ": no cell changes";
  }
}

TEST(Console, BellFormFeedAndOtherLowCodes) {
  Rig rig;
  paintRows(rig.screen, 0x07);
  rig.console.moveCursor(3, 3);
  rig.console.printChar(7);
  EXPECT_EQ(rig.display.beeps, 1);
  expectCursor(rig.console, 3, 3);
  for (std::uint8_t code : {0, 1, 8, 27, 127, 255}) rig.console.printChar(code);
  // The length is given because the first byte is zero; without it the expected string would end
  // up empty.
  EXPECT_EQ(rowText(rig.screen, 3, 3, 8), std::string("\x00\x01\x08\x1b\x7f\xff", 6)) << "printed as glyphs";
  rig.console.printChar(12);
  EXPECT_EQ(rowText(rig.screen, 3), std::string(80, ' '));
  expectCursor(rig.console, 1, 1);
}

TEST(Console, SetColours) {
  struct Case {
    int foreground, background;
    std::uint8_t attribute;
  };
  // A foreground of 16 or more sets the top bit of the attribute, and only the low three bits of
  // the background count. So 16 on 1 gives 0x80 + 0x10 = 0x90, and 7 on 9 gives the same 0x17 as 7
  // on 1.
  for (const Case& c : {Case{16, 1, 0x90}, Case{7, 9, 0x17}, Case{0, 7, 0x70}, Case{7, 0, 0x07}, Case{31, 15, 0xFF}}) {
    Rig rig;
    rig.console.setColours(c.foreground, c.background);
    EXPECT_EQ(rig.console.currentAttribute(), c.attribute) << c.foreground << "," << c.background;
  }
  // Each pair has one value just outside its range. Both values must be checked before the
  // attribute is changed, or the last check would not find 0x21.
  for (auto [foreground, background] : {std::pair{32, 0}, std::pair{0, 16}, std::pair{-1, 0}}) {
    Rig rig;
    rig.console.setColours(1, 2);
    try {
      rig.console.setColours(foreground, background);
      ADD_FAILURE() << foreground << "," << background << " was accepted";
    } catch (const RunError& e) {
      EXPECT_EQ(e.code(), err::IllegalFunctionCall);
    }
    EXPECT_EQ(rig.console.currentAttribute(), 0x21) << "unchanged after the refusal";
  }
}

TEST(Console, MoveCursorRange) {
  Rig rig;
  rig.console.moveCursor(25, 80);
  expectCursor(rig.console, 25, 80);
  // Each case is one step outside a single edge. Starting from 25, 80 shows whether a refused call
  // has changed either half of the cursor.
  for (auto [row, column] : {std::pair{0, 1}, std::pair{26, 1}, std::pair{1, 0}, std::pair{1, 81}}) {
    try {
      rig.console.moveCursor(row, column);
      ADD_FAILURE() << row << "," << column << " was accepted";
    } catch (const RunError& e) {
      EXPECT_EQ(e.code(), err::IllegalFunctionCall);
    }
    expectCursor(rig.console, 25, 80);
  }
}

TEST(Console, PrintNumber) {
  struct Case {
    std::int32_t number;
    const char* text;
  };
  // A number gets a blank or a minus sign in front and a blank behind. The smallest value is
  // written as a subtraction because 2147483648 does not fit the type before it is negated.
  for (const Case& c : {Case{0, " 0 "}, Case{42, " 42 "}, Case{-7, "-7 "}, Case{-2147483647 - 1, "-2147483648 "},
                        Case{4706, " 4706 "}}) {
    Rig rig;
    rig.console.printNumber(c.number);
    const std::string text = c.text;
    EXPECT_EQ(rowText(rig.screen, 1, 1, static_cast<int>(text.size())), text);
    expectCursor(rig.console, 1, static_cast<int>(text.size()) + 1);
  }
  Rig fit;
  fit.console.moveCursor(2, 76);
  fit.console.printNumber(1234);  // " 1234 " needs 6 columns, 5 are left
  EXPECT_EQ(rowText(fit.screen, 3, 1, 6), " 1234 ");
  // From column 75 the six characters end exactly in column 80, so the number stays on the row and
  // leaves a pending wrap.
  fit.console.moveCursor(2, 75);
  fit.console.printNumber(1234);
  EXPECT_EQ(rowText(fit.screen, 2, 75, 80), " 1234 ");
  expectCursor(fit.console, 2, 81);
}

TEST(Console, DirectReadsAndWritesLeaveTheConsoleStateAlone) {
  Rig rig;
  rig.console.setColours(14, 1);
  rig.console.moveCursor(10, 20);
  // Each cell is two bytes, glyph first, so offset 0 is the first glyph, 1 its attribute and 3999
  // the attribute of the last cell.
  rig.console.poke(0, 'Q');
  rig.console.poke(3999, 0x4E);
  EXPECT_EQ(rig.console.peek(0), 'Q');
  EXPECT_EQ(rig.screen.at(3999), 0x4E);
  EXPECT_EQ(rig.console.peek(1), 0x07);
  expectCursor(rig.console, 10, 20);
  EXPECT_EQ(rig.console.currentAttribute(), 0x1E);
}

TEST(Console, WriteStreamKeepsTheAttributesOfTheCellsItOverwrites) {
  Rig rig;
  paintRows(rig.screen, 0x1E);
  rig.console.setColours(0, 7);
  rig.console.moveCursor(10, 5);
  // The first pair goes to column 1 of row 11, and the last one to row 12. The 'K' after the word
  // shows that the rest of the row is not blanked.
  rig.console.writeStream("\r\nOops\r\n");
  EXPECT_EQ(rowText(rig.screen, 11, 1, 5), "OopsK");
  EXPECT_EQ(attributeAt(rig.screen, 11, 1), 0x1E);
  EXPECT_EQ(rowText(rig.screen, 10), std::string(80, 'J'));
  expectCursor(rig.console, 12, 1);
}

TEST(Console, WriteStreamScrollsAtTheBottomLikePrinting) {
  Rig rig;
  paintRows(rig.screen, 0x1E);
  rig.console.moveCursor(24, 5);
  // The cursor stands in column 7 after "ab". The line feed scrolls and keeps that column, so "cd"
  // lands in columns 7 and 8 of the new row 24.
  rig.console.writeStream("ab\ncd");
  EXPECT_EQ(rowText(rig.screen, 23, 5, 6), "ab");
  EXPECT_EQ(rowText(rig.screen, 24, 1, 9), "      cd ") << "a line feed keeps the column";
  EXPECT_EQ(rowText(rig.screen, 25), std::string(80, 'Y'));
  expectCursor(rig.console, 24, 9);
}

TEST(Console, RefreshShowsTheScreenWithTheCursorHidden) {
  Rig rig;
  rig.console.moveCursor(3, 80);
  rig.console.printChar('x');
  rig.console.refresh();
  ASSERT_EQ(rig.display.shows, 1);
  // The view counts from 0, so row 3 is 2 and column 80 is 79. The outer parentheses keep the
  // commas in the braces from splitting the macro's arguments.
  EXPECT_EQ(rig.display.lastCursor, (CursorView{false, 2, 79, CursorShape::Underline})) << "column 81 shows in 80";
  EXPECT_EQ(glyphAt(rig.display.lastScreen, 3, 80), 'x');
}

TEST(Console, PrintingShowsNothingUntilAWait) {
  Rig rig;
  rig.console.printText(std::string(500, 'p'));
  rig.console.clearScreen();
  EXPECT_EQ(rig.display.shows, 0);
}

TEST(KeyWait, ReturnsTheByteOfTheKey) {
  struct Case {
    const char* name;
    Key key;
    std::uint8_t byte;
  };
  // Keys that have a character give its byte, so Ctrl-C is a plain 3 here and does not break. Keys
  // without one give 0.
  const Case cases[] = {
      {"letter", Key::character('a'), 'a'},
      {"Enter", Key::character(13), 13},
      {"Ctrl-C", Key::character(3), 3},
      {"Esc", Key::character(27), 27},
      {"Ctrl-Backspace", Key::character(127), 127},
      {"high code", Key::character(200), 200},
      {"Ctrl-Break", Key::named(KeyName::Break), 0},
      {"Left", Key::named(KeyName::Left), 0},
      {"Ctrl-Right", Key::named(KeyName::Right, mod::Ctrl), 0},
      {"Insert", Key::named(KeyName::Insert), 0},
      {"F10", Key::named(KeyName::F10), 0},
      {"Shift-F1", Key::named(KeyName::F1, mod::Shift), 0},
      {"Alt-X", Key::alt('x'), 0},
      {"Shift-Tab", Key::named(KeyName::Tab, mod::Shift), 0},
      {"lone line feed", Key::lineFeed(), 10},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.keys.add(c.key);
    EXPECT_EQ(rig.console.waitKey(), c.byte) << c.name;
  }
}

TEST(KeyWait, CombinationsWithoutACharacterAreDropped) {
  Rig rig;
  // Unlike Ctrl-Right or Alt-X, these keys do not even give 0. The wait passes over all four and
  // returns the first key that counts.
  rig.keys.add(Key::named(KeyName::Left, mod::Alt))
      .add(Key::unmappable())
      .add(Key::named(KeyName::Up, mod::Ctrl))
      .add(Key::alt('!'))
      .type("k");
  EXPECT_EQ(rig.console.waitKey(), 'k');
  EXPECT_EQ(rig.display.beeps, 0);
}

TEST(KeyWait, EchoesNothingAndKeepsTheCursorHidden) {
  Rig rig;
  paintRows(rig.screen, 0x07);
  const TextScreen before = rig.screen;
  rig.console.moveCursor(12, 40);
  rig.keys.type("z");
  rig.console.waitKey();
  EXPECT_TRUE(rig.screen == before);
  expectCursor(rig.console, 12, 40);
  ASSERT_GE(rig.display.shows, 1) << "the screen is shown before the wait";
  EXPECT_FALSE(rig.display.lastCursor.visible);
}

TEST(KeyWait, EndedInputEndsTheRunQuietly) {
  Rig rig;
  rig.keys.end();
  // The end of input arrives as QuietEnd, so code that catches only RunError lets it through.
  EXPECT_THROW(rig.console.waitKey(), QuietEnd);
}

}  // namespace
}  // namespace quarnel
