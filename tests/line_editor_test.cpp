// The line read: the editing keys, the line on the screen, the cursor, the
// 255-byte limit, gathered fast typing, the key line and the break.
#include "screen/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/run_error.h"
#include "support/scripted_devices.h"

namespace quarnel {
namespace {

using testing::rowText;
using testing::ScriptedDisplay;
using testing::ScriptedKeys;
using testing::StringSink;

// A console on scripted devices. Passing false for keyboard stands for redirected input, and a
// sink for redirected output. The console is declared last because its constructor is given the
// other three members, which must exist by then.
struct Rig {
  explicit Rig(bool keyboard = true, ByteSink* out = nullptr) : console(screen, display, keys, out) {
    keys.keyboard = keyboard;
  }
  TextScreen screen;
  ScriptedDisplay display;
  ScriptedKeys keys;
  Console console;
};

// Rows and columns count from 1 in these helpers, as in the console's own cursor calls, while
// cellAt counts from 0 and takes the column first.
std::uint8_t glyphAt(const TextScreen& screen, int row, int column) {
  return screen.glyph(TextScreen::cellAt(column - 1, row - 1));
}
std::uint8_t attributeAt(const TextScreen& screen, int row, int column) {
  return screen.attribute(TextScreen::cellAt(column - 1, row - 1));
}

// The cast keeps codes above 127 positive where char is signed.
Key ch(char c) { return Key::character(static_cast<std::uint8_t>(c)); }
// Control keys are the letter's place in the alphabet: R is 82 - 65 + 1 = 18. That makes ctrl('H')
// the same key as kBackspace, and ctrl('I') the same as kTab.
Key ctrl(char letter) { return Key::character(static_cast<std::uint8_t>(letter - 'A' + 1)); }
Key named(KeyName name, std::uint8_t mods = mod::None) { return Key::named(name, mods); }
const Key kEnter = Key::character(13);
const Key kBackspace = Key::character(8);
const Key kTab = Key::character(9);
const Key kEsc = Key::character(27);

std::vector<Key> typed(const std::string& text) {
  std::vector<Key> keys;
  for (char c : text) keys.push_back(ch(c));
  return keys;
}

// Lets a table row read as typed text followed by editing keys. The left side is taken by value,
// so it can be extended and returned without changing the caller's vector.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Every key is typed after a pause, so nothing is gathered.
void typeSlowly(ScriptedKeys& keys, const std::vector<Key>& sequence) {
  for (const Key& key : sequence) keys.add(key).pause();
}

struct EditCase {
  const char* name;
  std::vector<Key> keys;  // Enter is added at the end
  std::string line;
  int position;  // the edit position when Enter came; -1: at the end
  int beeps;
};

// Without this gtest would print a failing case as raw bytes; the name says which row it was.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditingTable : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditingTable, GivesTheLineAndEditPosition) {
  const EditCase& c = GetParam();
  Rig rig;
  // Enter is preceded by a pause, so the editor waits once more after the last editing key. That
  // wait is what records the final cursor checked below.
  typeSlowly(rig.keys, c.keys + std::vector<Key>{kEnter});
  const ByteString line = rig.console.readLine("", false);
  EXPECT_EQ(line, c.line);
  const int position = c.position < 0 ? static_cast<int>(c.line.size()) : c.position;
  // The prompt is empty and the line starts in the top left cell, so the zero-based cursor column
  // equals the edit position. This holds only while a case stays shorter than a row of 80.
  EXPECT_EQ(rig.display.lastCursor.column, position) << "the cursor of the last wait shows the edit position";
  EXPECT_EQ(rig.display.beeps, c.beeps);
}

// Typing overwrites unless Ins was pressed: "abc", Home, x gives "xbc" with the position at 1. Tab
// fills with blanks to the next multiple of eight, so "ab" gets six and a line of eight gets eight
// more. Word moves go to word starts: in "ab  cd" these are 0 and 4, and Ctrl-Right from the last
// word goes to the end, 6. A row that expects beeps counts one for each refused key: 22 keys
// follow the k, so 22.
const EditCase kEditCases[] = {
    {"comma stays in the line", typed("a,b"), "a,b", -1, 0},
    {"blanks at both ends stay", typed("  x  "), "  x  ", -1, 0},
    {"Enter alone", {}, "", 0, 0},
    {"Home then overwrite", typed("abc") + std::vector{named(KeyName::Home), ch('x')}, "xbc", 1, 0},
    {"Home Ins then insert", typed("abc") + std::vector{named(KeyName::Home), named(KeyName::Insert), ch('x')}, "xabc",
     1, 0},
    {"Ctrl-R is Ins", typed("abc") + std::vector{named(KeyName::Home), ctrl('R'), ch('x')}, "xabc", 1, 0},
    {"Backspace at 0 removes the first byte", typed("abc") + std::vector{named(KeyName::Home), kBackspace}, "bc", 0, 0},
    {"Backspace inside", typed("abc") + std::vector{named(KeyName::Left), kBackspace}, "ac", 1, 0},
    {"Ctrl-H is Backspace", typed("abc") + std::vector{ctrl('H')}, "ab", -1, 0},
    {"Backspace on an empty line", {kBackspace}, "", 0, 0},
    {"Del removes at the position", typed("abc") + std::vector{named(KeyName::Home), named(KeyName::Delete)}, "bc", 0,
     0},
    {"Del at the end does nothing", typed("abc") + std::vector{named(KeyName::Delete)}, "abc", -1, 0},
    {"Right at the end types a blank", typed("ab") + std::vector{named(KeyName::Right)}, "ab ", -1, 0},
    {"Ctrl-\\ is Right", typed("ab") + std::vector{named(KeyName::Home), Key::character(28)}, "ab", 1, 0},
    {"Left at 0 stays", std::vector{named(KeyName::Left), ch('q')}, "q", -1, 0},
    {"Ctrl-] is Left", typed("ab") + std::vector{Key::character(29)}, "ab", 1, 0},
    {"Ctrl-K is Home, Ctrl-N is End", typed("ab") + std::vector{ctrl('K'), ctrl('N'), ch('c')}, "abc", -1, 0},
    {"End after Home", typed("ab") + std::vector{named(KeyName::Home), named(KeyName::End)}, "ab", -1, 0},
    {"Tab to the first stop", typed("ab") + std::vector{kTab}, "ab      ", -1, 0},
    {"Tab at a stop adds eight", typed("abcdefgh") + std::vector{kTab}, "abcdefgh        ", -1, 0},
    {"Ctrl-I is Tab", typed("abcdefg") + std::vector{ctrl('I')}, "abcdefg ", -1, 0},
    {"Tab overwrites in overwrite mode", typed("abcd") + std::vector{named(KeyName::Home), kTab}, "        ", -1, 0},
    {"Tab inserts in insert mode", typed("abcd") + std::vector{named(KeyName::Home), named(KeyName::Insert), kTab},
     "        abcd", 8, 0},
    {"Ctrl-Left from the end", typed("ab  cd") + std::vector{named(KeyName::Left, mod::Ctrl)}, "ab  cd", 4, 0},
    {"Ctrl-Left twice", typed("ab  cd") + std::vector{named(KeyName::Left, mod::Ctrl), ctrl('B')}, "ab  cd", 0, 0},
    {"Ctrl-Left with no word before", typed("   ") + std::vector{ctrl('B')}, "   ", 0, 0},
    {"Ctrl-Right from 0", typed("ab  cd") + std::vector{named(KeyName::Home), named(KeyName::Right, mod::Ctrl)},
     "ab  cd", 4, 0},
    {"Ctrl-Right twice", typed("ab  cd") + std::vector{named(KeyName::Home), ctrl('F'), ctrl('F')}, "ab  cd", -1, 0},
    {"word moves treat punctuation as separators", typed("x.y9") + std::vector{ctrl('B')}, "x.y9", 2, 0},
    {"Ctrl-End cuts the rest",
     typed("abcdef") + std::vector{named(KeyName::Left), named(KeyName::Left), named(KeyName::Left),
                                   named(KeyName::End, mod::Ctrl)},
     "abc", -1, 0},
    {"Ctrl-E is Ctrl-End", typed("abcdef") + std::vector{named(KeyName::Home), ctrl('E')}, "", 0, 0},
    {"Esc empties the line", typed("abc") + std::vector{kEsc, ch('x')}, "x", -1, 0},
    {"Ctrl-U is Esc", typed("abc") + std::vector{named(KeyName::Left), ctrl('U')}, "", 0, 0},
    {"Left ends insert mode",
     typed("abc") + std::vector{named(KeyName::Home), named(KeyName::Insert), named(KeyName::Right),
                                named(KeyName::Left), ch('x')},
     "xbc", 1, 0},
    {"Ctrl-J does nothing but ends insert mode",
     typed("abc") + std::vector{named(KeyName::Home), named(KeyName::Insert), ctrl('J'), ch('x')}, "xbc", 1, 0},
    {"Backspace keeps insert mode",
     typed("abc") + std::vector{named(KeyName::Home), named(KeyName::Insert), ch('x'), kBackspace, ch('y')}, "yabc", 1,
     0},
    {"Del keeps insert mode",
     typed("abc") + std::vector{named(KeyName::Home), named(KeyName::Insert), named(KeyName::Delete), ch('y')}, "ybc",
     1, 0},
    {"control characters are typed", std::vector{ctrl('A'), ctrl('D'), ctrl('O'), ctrl('P'), ctrl('Q'), ctrl('S'),
                                                 ctrl('V'), ctrl('Z'), Key::character(127), Key::character(200)},
     "\x01\x04\x0f\x10\x11\x13\x16\x1a\x7f\xc8", -1, 0},
    {"keys that beep",
     std::vector{ch('k'), named(KeyName::Up), named(KeyName::Down), named(KeyName::PageUp), named(KeyName::PageDown),
                 named(KeyName::Home, mod::Ctrl), named(KeyName::PageUp, mod::Ctrl),
                 named(KeyName::PageDown, mod::Ctrl), named(KeyName::PrintScreen, mod::Ctrl),
                 named(KeyName::Tab, mod::Shift), named(KeyName::F1, mod::Shift), named(KeyName::F5, mod::Ctrl),
                 named(KeyName::F12, mod::Alt), Key::alt('x'), Key::alt('7'), Key::alt('-'), Key::alt('='),
                 ctrl('G'), ctrl('L'), Key::character(30), Key::character(31), Key::character(0),
                 Key::unmappable()},
     "k", -1, 22},
    {"keys that do nothing",
     std::vector{ch('k'), named(KeyName::F1), named(KeyName::F12), named(KeyName::Left, mod::Alt),
                 named(KeyName::Up, mod::Ctrl), ctrl('J')},
     "k", -1, 0},
};

// The names hold blanks and punctuation, which gtest does not accept in test names, so the cases
// are numbered and PrintTo shows the name. When changing the insert mode rows, note what ends the
// mode: Left and Ctrl-J do, while Backspace and Del leave it on.
INSTANTIATE_TEST_SUITE_P(LineEditor, EditingTable, ::testing::ValuesIn(kEditCases));

TEST(LineEditor, TypedTextStartsRightAfterThePrompt) {
  Rig rig;
  rig.keys.type("ab").pause().add(kEnter);
  EXPECT_EQ(rig.console.readLine("Enter file name:", true), "ab");
  EXPECT_EQ(rowText(rig.screen, 1, 1, 19), "Enter file name:ab ");
  // The first wait comes before any typing. The prompt has 16 bytes, so the zero-based column is
  // 16. CursorView counts from 0, while cursorRow and cursorColumn count from 1.
  EXPECT_EQ(rig.display.cursors.front(), (CursorView{true, 0, 16, CursorShape::Underline}));
  // The second argument of readLine is true, so Enter moves to the start of the next row.
  EXPECT_EQ(rig.console.cursorRow(), 2);
  EXPECT_EQ(rig.console.cursorColumn(), 1);
}

TEST(LineEditor, CursorShowsOnlyWhileWaitingAndAsABlockInInsertMode) {
  Rig rig;
  rig.keys.type("a").pause().add(named(KeyName::Insert)).pause().add(kEnter);
  rig.console.readLine("", false);
  // The pauses divide the keys into three waits: before the a, before Ins and before Enter. Only
  // the last one follows Ins, so only it shows a block.
  ASSERT_EQ(rig.display.cursors.size(), 3u);
  EXPECT_EQ(rig.display.cursors[0], (CursorView{true, 0, 0, CursorShape::Underline}));
  EXPECT_EQ(rig.display.cursors[1], (CursorView{true, 0, 1, CursorShape::Underline}));
  EXPECT_EQ(rig.display.cursors[2], (CursorView{true, 0, 1, CursorShape::Block}));
  // A refresh outside a read must hide the cursor again.
  rig.console.refresh();
  EXPECT_FALSE(rig.display.lastCursor.visible);
}

TEST(LineEditor, EnterLeavesTheCursorWhereItStoodOrEndsTheLine) {
  Rig kept;
  kept.console.moveCursor(4, 10);
  kept.keys.type("abc").pause().add(named(KeyName::Left)).pause().add(kEnter);
  kept.console.readLine("", false);
  EXPECT_EQ(kept.console.cursorRow(), 4);
  // The line starts in column 10 and three bytes bring the cursor to 13; Left takes it back to 12.
  // With false, Enter leaves it there, inside the text.
  EXPECT_EQ(kept.console.cursorColumn(), 12);

  Rig ended;
  ended.console.moveCursor(4, 10);
  ended.keys.type("abc").pause().add(kEnter);
  ended.console.readLine("", true);
  EXPECT_EQ(ended.console.cursorRow(), 5);
  EXPECT_EQ(ended.console.cursorColumn(), 1);
}

TEST(LineEditor, TheLineIsLimitedTo255Bytes) {
  Rig rig;
  typeSlowly(rig.keys, typed(std::string(256, 'm')));
  rig.keys.add(kEnter);
  EXPECT_EQ(rig.console.readLine("", false), std::string(255, 'm'));
  // The 256th byte is refused with a beep, and the 255 already typed stay.
  EXPECT_EQ(rig.display.beeps, 1);
}

TEST(LineEditor, OverwritingAFullLineIsAllowed) {
  Rig rig;
  // The limit applies to growth only. The a replaces a byte and the length stays 255, but Right at
  // the end would add a blank and Tab would add more, so these two are refused.
  typeSlowly(rig.keys, typed(std::string(255, 'm')) + std::vector{named(KeyName::Home), ch('a'), named(KeyName::End),
                                                                  named(KeyName::Right), kTab});
  rig.keys.add(kEnter);
  EXPECT_EQ(rig.console.readLine("", false), "a" + std::string(254, 'm'));
  EXPECT_EQ(rig.display.beeps, 2) << "Right and Tab at the full end beep";
}

TEST(LineEditor, AFastGroupThatDoesNotFitIsRefusedWholeWithOneBeep) {
  Rig rig;
  typeSlowly(rig.keys, typed(std::string(245, 'm')));
  // The first group would make 245 + 16 = 261 bytes, so not even the ten that fit are kept. The
  // second brings the line to exactly 255, which is allowed.
  rig.keys.type("0123456789abcdef").pause().type("0123456789").pause().add(kEnter);
  EXPECT_EQ(rig.console.readLine("", false), std::string(245, 'm') + "0123456789");
  EXPECT_EQ(rig.display.beeps, 1);
}

TEST(LineEditor, AtMostSixteenCharactersAreGathered) {
  Rig rig;
  typeSlowly(rig.keys, typed(std::string(240, 'm')));
  // The first sixteen would make 256, one too many, and are dropped together. The last four form a
  // group of their own and end at 244.
  rig.keys.type("ABCDEFGHIJKLMNOPQRST").pause().add(kEnter);  // 16 refused, then 4 fit
  EXPECT_EQ(rig.console.readLine("", false), std::string(240, 'm') + "QRST");
  EXPECT_EQ(rig.display.beeps, 1);
}

TEST(LineEditor, GatheredCharactersShowTogetherAndAnEditingKeyEndsTheGroup) {
  Rig rig;
  rig.keys.type("abcdef").pause().add(kEnter);
  EXPECT_EQ(rig.console.readLine("", false), "abcdef");
  // Six keys cause one redraw instead of six, which is the gain from gathering.
  EXPECT_EQ(rig.display.shows, 2) << "one wait before the typing, one after it";
  EXPECT_EQ(rowText(rig.display.lastScreen, 1, 1, 6), "abcdef");

  Rig edited;
  // Left has to act after the whole group: the position goes from 6 to 5, and the x then
  // overwrites the f. Were the x gathered with the letters, the line would be "abcdefx".
  edited.keys.type("abcdef").add(named(KeyName::Left)).type("x").pause().add(kEnter);
  EXPECT_EQ(edited.console.readLine("", false), "abcdex");
}

TEST(LineEditor, RedirectedKeysAreNotGathered) {
  Rig rig(false);
  rig.keys.type(std::string(250, 'm') + "0123456789\r");
  // Redirected bytes are taken singly, so the five that still fit are kept and the other five are
  // refused. A gathered group of ten would have been lost whole.
  EXPECT_EQ(rig.console.readLine("", false), std::string(250, 'm') + "01234");
  EXPECT_EQ(rig.display.beeps, 5) << "each refused byte beeps on its own";
  // Gathering needs to ask whether another key is ready; with redirected input that question must
  // not be put.
  EXPECT_EQ(rig.keys.polls, 0);
}

TEST(LineEditor, RemovedBytesLeaveBlanksInTheCurrentAttribute) {
  Rig rig;
  // The marks show how far the editor writes: ten columns are typed over and blanked, and the one
  // in column 11 must survive.
  for (int cell = 0; cell < kScreenCells; ++cell) rig.screen.setCell(cell, '#', 0x1E);
  // Foreground 14 on background 1 makes the attribute 1 * 16 + 14 = 0x1E.
  rig.console.setColours(14, 1);
  rig.console.moveCursor(3, 1);
  rig.keys.type("0123456789").pause().add(kEsc).pause().add(kEnter);
  EXPECT_EQ(rig.console.readLine("", false), "");
  EXPECT_EQ(rowText(rig.screen, 3, 1, 11), "          #");
  EXPECT_EQ(attributeAt(rig.screen, 3, 10), 0x1E);
  EXPECT_EQ(rowText(rig.display.lastScreen, 3, 1, 11), "          #") << "shown before the last wait";

  Rig shorter;
  shorter.keys.type("abcd").pause().add(named(KeyName::Home)).add(named(KeyName::Delete)).pause().add(kEnter);
  shorter.console.readLine("", false);
  // After Del the line is one byte shorter, so the old last cell has to be blanked, or "bcdd"
  // would stay on the screen.
  EXPECT_EQ(rowText(shorter.screen, 1, 1, 4), "bcd ");
}

TEST(LineEditor, StoredControlCodesShowAsTheirGlyphs) {
  Rig rig;
  // The editor puts these codes into the cells as glyphs. Sent through the normal output path, a
  // control code might act on the cursor instead.
  rig.keys.add(ctrl('A')).add(Key::character(127)).pause().add(kEnter);
  rig.console.readLine("", false);
  EXPECT_EQ(glyphAt(rig.screen, 1, 1), 1);
  EXPECT_EQ(glyphAt(rig.screen, 1, 2), 127);
}

TEST(LineEditor, ALongLineContinuesOnTheNextRowAndScrollsTheTextArea) {
  Rig rig;
  // Zero-based row 24 is screen row 25, below the text area. It is filled so that a scroll which
  // touches it would show.
  for (int column = 1; column <= kScreenColumns; ++column) rig.screen.setCell(TextScreen::cellAt(column - 1, 24), '=', 7);
  rig.console.moveCursor(24, 71);
  rig.keys.type("0123456789abcdefghij").pause().add(kEnter);
  EXPECT_EQ(rig.console.readLine("", false), "0123456789abcdefghij");
  // Ten bytes fill columns 71 to 80 of row 24 and the other ten need a new row, so rows 1 to 24
  // move up by one. The editor must move its own start cell with them, or the next redraw would
  // land one row too low.
  EXPECT_EQ(rowText(rig.screen, 23, 71, 80), "0123456789") << "the start cell moved up with the scroll";
  EXPECT_EQ(rowText(rig.screen, 24, 1, 11), "abcdefghij ");
  EXPECT_EQ(rowText(rig.screen, 25), std::string(80, '='));
  EXPECT_EQ(rig.console.cursorRow(), 24);
  EXPECT_EQ(rig.console.cursorColumn(), 11);
}

TEST(LineEditor, AnEditPositionPastColumnEightyShowsOnTheNextRow) {
  Rig rig;
  rig.console.moveCursor(5, 71);
  rig.keys.type("0123456789").pause().add(kEnter);
  rig.console.readLine("", true);
  // Ten bytes from column 71 end in column 80, so the edit position is the first cell of row 6,
  // which is 5 and 0 counted from zero. Ending the line from there gives row 7, not 6.
  EXPECT_EQ(rig.display.lastCursor, (CursorView{true, 5, 0, CursorShape::Underline}));
  EXPECT_EQ(rig.console.cursorRow(), 7) << "the line ends from the cell where the cursor stood";
  EXPECT_EQ(rig.console.cursorColumn(), 1);
}

TEST(LineEditor, APromptThatFillsTheRowStartsTheLineOnTheNextRow) {
  Rig rig;
  rig.console.moveCursor(6, 71);
  for (int column = 1; column <= kScreenColumns; ++column) rig.screen.setCell(TextScreen::cellAt(column - 1, 6), '#', 7);
  rig.keys.add(kEnter);
  rig.console.readLine("Ten bytes!", false);
  // The prompt ends in column 80, so the line begins at row 7, column 1. That cell is blanked for
  // the edit position, and the mark beside it shows that the rest of the row is left alone.
  EXPECT_EQ(glyphAt(rig.screen, 7, 1), ' ');
  EXPECT_EQ(glyphAt(rig.screen, 7, 2), '#');
  EXPECT_EQ(rig.display.lastCursor, (CursorView{true, 6, 0, CursorShape::Underline}));
}

TEST(LineEditor, BreakMovesTheCursorAfterTheTextAndDiscardsTypedKeys) {
  struct Case {
    const char* name;
    Key breakKey;
  };
  // Ctrl-C arrives as a byte and Ctrl-Break as a named key; both must end the read in the same
  // way.
  for (const Case& c : {Case{"Ctrl-C", ctrl('C')}, Case{"Ctrl-Break", named(KeyName::Break)}}) {
    Rig rig;
    rig.console.moveCursor(3, 5);
    // Home puts the edit position at the start of the text, so the test can tell whether the break
    // moves the cursor. The "zz" after the break key must never reach a later read.
    rig.keys.type("hello").pause().add(named(KeyName::Home)).add(named(KeyName::Insert)).pause().add(c.breakKey).type(
        "zz");
    try {
      rig.console.readLine("", true);
      ADD_FAILURE() << c.name << " did not break";
    } catch (const RunError& e) {
      EXPECT_EQ(e.code(), err::Break) << c.name;
    }
    EXPECT_EQ(rig.console.cursorRow(), 3) << c.name;
    // The text starts in column 5 and has five bytes, so the cell after it is column 10. The row
    // stays 3: the break itself ends no line, although readLine was asked to.
    EXPECT_EQ(rig.console.cursorColumn(), 10) << c.name;
    EXPECT_EQ(rig.keys.discards, 1) << c.name;
    EXPECT_EQ(rig.keys.remaining(), 0u) << c.name;
  }
}

TEST(LineEditor, BreakAfterALineEndingInColumnEightyLeavesThePendingWrap) {
  Rig rig;
  rig.console.moveCursor(3, 71);
  rig.keys.type("0123456789").pause().add(named(KeyName::Home)).pause().add(ctrl('C'));
  EXPECT_THROW(rig.console.readLine("", true), RunError);
  EXPECT_EQ(rig.console.cursorRow(), 3);
  // Column 81 means that the row is full and the wrap is still owed. The next write pays it and
  // starts in row 4; wrapping here already could leave an empty row when a new line follows.
  EXPECT_EQ(rig.console.cursorColumn(), 81);
  rig.console.writeStream("*Break*");
  EXPECT_EQ(rowText(rig.screen, 4, 1, 7), "*Break*");
}

TEST(LineEditor, EndedInputRaisesInputPastEndOfFile) {
  Rig rig(false);
  // The keys run out with no Enter, so the unfinished line is not returned; the read fails with an
  // error instead.
  rig.keys.type("abc");
  try {
    rig.console.readLine("", true);
    ADD_FAILURE() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.code(), err::InputPastEndOfFile);
  }
  // The cursor still moves past the three bytes read, from column 1 to 4.
  EXPECT_EQ(rig.console.cursorColumn(), 4);
}

TEST(LineEditor, ALoneLineFeedEndsTheLine) {
  Rig rig(false);
  // Two keys that look alike: character 10 is Ctrl-J, which adds nothing to the line, while the
  // line feed key ends it as Enter does. The four letters of "next" stay for the following read.
  rig.keys.type("ab").add(Key::character(10)).type("c").add(Key::lineFeed()).type("next");
  EXPECT_EQ(rig.console.readLine("", true), "abc");
  EXPECT_EQ(rig.keys.remaining(), 4u);
}

TEST(LineEditor, CtrlTTogglesTheKeyLine) {
  Rig rig;
  // Black on 7 gives the attribute 7 * 16 + 0 = 0x70, checked below on the key line.
  rig.console.setColours(0, 7);
  rig.keys.add(ctrl('T')).pause().type("a").pause().add(kEnter);
  EXPECT_EQ(rig.console.readLine("", false), "a");
  EXPECT_TRUE(rig.console.keyLineOn());
  std::string keyLine;
  // Ten fields of eight columns fill the row of 80. The padding depends on the number: seven
  // blanks after 1 to 9, six after 10.
  for (int number = 1; number <= 10; ++number) {
    std::string field = std::to_string(number);
    keyLine += field + std::string(8 - field.size(), ' ');
  }
  EXPECT_EQ(rowText(rig.screen, 25), keyLine);
  EXPECT_EQ(attributeAt(rig.screen, 25, 1), 0x70);
  EXPECT_EQ(glyphAt(rig.screen, 1, 1), 'a') << "the line and the cursor are unchanged";

  // Every cell is overwritten first, so finding the key line after the clear proves that it was
  // drawn anew and not just left standing.
  for (int cell = 0; cell < kScreenCells; ++cell) rig.screen.setCell(cell, '#', 7);
  rig.console.clearScreen();
  EXPECT_EQ(rowText(rig.screen, 25), keyLine) << "clearing draws the key line again";
  // While the key line is on, row 25 belongs to it and the cursor may not be placed there.
  EXPECT_THROW(rig.console.moveCursor(25, 1), RunError);

  // The second Ctrl-T turns it off and has to blank row 25 as well.
  rig.keys.add(ctrl('T')).pause().add(kEnter);
  rig.console.readLine("", false);
  EXPECT_FALSE(rig.console.keyLineOn());
  EXPECT_EQ(rowText(rig.screen, 25), std::string(80, ' '));
}

TEST(LineEditor, RedirectedOutputGetsThePromptAndTheFinishedLine) {
  StringSink sink;
  Rig rig(true, &sink);
  rig.console.moveCursor(2, 1);
  rig.keys.type("abc").pause().add(named(KeyName::Left)).pause().add(kEnter);
  EXPECT_EQ(rig.console.readLine("Name:", true), "abc");
  // Left puts the edit position before the c, so writing only up to the cursor would lose a byte.
  // Edits are not sent either: the sink gets the line after Enter.
  EXPECT_EQ(sink.text, "Name:abc\r\n") << "the whole line, once, even with the edit position inside it";
  // The line begins in column 1 because the prompt went to the sink and took no room on the
  // screen.
  EXPECT_EQ(rowText(rig.screen, 2, 1, 4), "abc ") << "the line shows on the screen while it is edited";
  EXPECT_EQ(rig.console.cursorColumn(), 1);
  EXPECT_EQ(rig.console.cursorRow(), 3) << "the screen gets its new line as well";
  EXPECT_GE(sink.flushes, 1) << "the prompt is out before the wait";
}

}  // namespace
}  // namespace quarnel
