// Classification of single cells: the glyph table, its attribute rules and
// the text elements of all other glyphs.
#include "board/glyph_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quarnel {
namespace {

// For these glyphs the element comes from the table and the tile's colour is the attribute. Glyphs
// not listed go the other way: the element tells the background and the colour field holds the
// glyph.
struct TableRow {
  const char* name;
  int glyph;
  int element;
};

// The elements as a board author knows them, row by row.
constexpr TableRow kTable[] = {
    {"smiling face", 2, 4},   {"space", 32, 0},        {"a diaeresis", 132, 5}, {"yen", 157, 6},
    {"diamond", 4, 7},        {"female", 12, 8},       {"inverse circle", 10, 9}, {"phi", 232, 0},
    {"identical", 240, 0},    {"middle dot", 250, 0},  {"male", 11, 13},        {"house", 127, 14},
    {"degree", 248, 0},       {"light shade", 176, 19}, {"full block", 219, 21}, {"dark shade", 178, 22},
    {"medium shade", 177, 23}, {"black square", 254, 24}, {"up down arrow", 18, 25}, {"left right arrow", 29, 26},
    {"asterisk", 42, 32},     {"double horizontal", 205, 33}, {"O diaeresis", 153, 0}, {"club", 5, 0},
    {"white smiling face", 1, 0}, {"omega", 234, 0},  {"pi", 227, 0},          {"double vertical", 186, 43},
    {"theta", 233, 0},
};

// Takes ints so that the tests can loop to 255 and beyond without a byte counter wrapping round.
// Callers keep both values within 0 to 255, as the casts would silently cut larger ones.
CellClass cell(int glyph, int attribute) {
  return classify(static_cast<std::uint8_t>(glyph), static_cast<std::uint8_t>(attribute));
}

Tile tile(int element, int colour) { return Tile{static_cast<std::uint8_t>(element), static_cast<std::uint8_t>(colour)}; }

TEST(BoardClassify, EveryTableGlyphGivesItsElementWithTheAttribute) {
  // The later tests treat each glyph missing from the table as text, so a row lost or added by
  // mistake would change what they expect. The fixed count catches that first.
  ASSERT_EQ(std::size(kTable), 29u);
  // Black-background attributes, where neither attribute rule applies.
  for (const TableRow& row : kTable) {
    for (int attribute : {0x00, 0x07, 0x0E, 0x0F}) {
      const CellClass got = cell(row.glyph, attribute);
      EXPECT_EQ(got.tile, tile(row.element, attribute)) << row.name << " attribute " << attribute;
      // The flag follows the glyph and not the element or colour: glyph 2 alone sets it, on
      // whatever attribute.
      EXPECT_EQ(got.smiley, row.glyph == 2) << row.name;
    }
  }
}

TEST(BoardClassify, TableGlyphsKeepColouredAttributes) {
  for (const TableRow& row : kTable) {
    if (row.glyph == 32 || row.glyph == 176) continue;  // they have rules of their own
    for (int attribute : {0x1E, 0x20, 0x4F, 0x70, 0xFF}) {
      EXPECT_EQ(cell(row.glyph, attribute).tile, tile(row.element, attribute)) << row.name << " attribute " << attribute;
    }
  }
}

struct RuleCase {
  const char* name;
  int glyph;
  int attribute;
  Tile expected;
};

TEST(BoardClassify, BlankAndShadeAttributeRules) {
  // A blank on a coloured background is text, element 46 plus the background with 32 in the colour
  // field: 0x17 has background 1 and gives tile(47, 32), 0xF0 has 15 and gives 61. The shade
  // becomes element 20 for the exact attribute 0x20 only; 0x2A and 0xA0 differ in foreground or
  // blink bit and keep 19.
  const RuleCase cases[] = {
      {"blank light grey on black", 32, 0x07, tile(0, 0x07)},
      {"blank white on black", 32, 0x0F, tile(0, 0x0F)},
      {"blank black on blue", 32, 0x10, tile(47, 32)},
      {"blank grey on blue", 32, 0x17, tile(47, 32)},
      {"blank on light grey", 32, 0x70, tile(53, 32)},
      {"blank on blinking light grey", 32, 0xF0, tile(61, 32)},
      {"blank with only the blink bit", 32, 0x80, tile(54, 32)},
      {"shade on green exactly", 176, 0x20, tile(20, 0x20)},
      {"shade green with foreground", 176, 0x2A, tile(19, 0x2A)},
      {"shade green foreground on black", 176, 0x02, tile(19, 0x02)},
      {"shade on green with blink", 176, 0xA0, tile(19, 0xA0)},
  };
  for (const RuleCase& c : cases) {
    const CellClass got = cell(c.glyph, c.attribute);
    EXPECT_EQ(got.tile, c.expected) << c.name;
    EXPECT_FALSE(got.smiley) << c.name;
  }
}

TEST(BoardClassify, TextElementsTellTheBackgroundAndCarryTheGlyph) {
  // Black has no number of its own and shares 53 with light grey (46 + 7), so 0x0E and 0x7E give
  // the same tile for the letter A. The blink bit counts as part of the background: 0xCE has
  // background 12 and gives 58. The foreground is lost altogether.
  const RuleCase cases[] = {
      {"A on blue", 65, 0x1E, tile(47, 65)},
      {"A on black", 65, 0x0E, tile(53, 65)},
      {"A on light grey", 65, 0x7E, tile(53, 65)},
      {"A on blinking red", 65, 0xCE, tile(58, 65)},
      {"glyph 0 attribute 0", 0, 0x00, tile(53, 0)},
      {"glyph 255 on brightest background", 255, 0xF7, tile(61, 255)},
      {"glyph 3 on green", 3, 0x2F, tile(48, 3)},
  };
  for (const RuleCase& c : cases) EXPECT_EQ(cell(c.glyph, c.attribute).tile, c.expected) << c.name;
}

TEST(BoardClassify, EveryOtherGlyphIsATextElementOnEveryBackground) {
  // Holds the table's glyphs so that the loop below visits exactly the remaining ones.
  std::set<int> listed;
  for (const TableRow& row : kTable) listed.insert(row.glyph);
  for (int glyph = 0; glyph < 256; ++glyph) {
    if (listed.count(glyph) != 0) continue;
    for (int background = 0; background < 16; ++background) {
      // The foreground is taken from the glyph, so it varies without a third loop: glyph 65 on
      // background 1 gets attribute 16 + 1 = 0x11. The result must not depend on it.
      const int attribute = background * 16 + (glyph % 16);
      const int element = background == 0 ? 53 : 46 + background;
      const CellClass got = cell(glyph, attribute);
      EXPECT_EQ(got.tile, tile(element, glyph)) << "glyph " << glyph << " attribute " << attribute;
      EXPECT_FALSE(got.smiley) << "glyph " << glyph;
    }
  }
}

// Every glyph on every attribute, against the rules as a board author
// states them.
TEST(BoardClassify, EveryCellByTheRules) {
  int elementOf[256];
  // Element 0 is a valid table entry, so a glyph without a row is marked with -1.
  for (int& element : elementOf) element = -1;
  for (const TableRow& row : kTable) elementOf[row.glyph] = row.element;
  for (int glyph = 0; glyph < 256; ++glyph) {
    for (int attribute = 0; attribute < 256; ++attribute) {
      const int background = attribute / 16;
      const Tile text = tile(background == 0 ? 53 : 46 + background, glyph);
      // The general rule comes first and the two exceptions then overwrite it, so they have to
      // stay below this line. Glyph 32 with 0x17 starts as tile(0, 0x17) and ends as tile(47, 32),
      // while with 0x0F it keeps its table entry.
      Tile expected = elementOf[glyph] < 0 ? text : tile(elementOf[glyph], attribute);
      if (glyph == 32 && attribute > 15) expected = text;
      if (glyph == 176 && attribute == 0x20) expected = tile(20, 0x20);
      const CellClass got = cell(glyph, attribute);
      // One wrong rule could fail for thousands of the 65536 pairs, so the test stops at the
      // first.
      ASSERT_EQ(got.tile, expected) << "glyph " << glyph << " attribute " << attribute;
      ASSERT_EQ(got.smiley, glyph == 2) << "glyph " << glyph;
    }
  }
}

TEST(BoardClassify, OnlyTheBlackSmilingFaceIsASmileyCell) {
  for (int attribute : {0x00, 0x0E, 0x1F, 0x4F, 0xFF}) {
    // The whole CellClass is compared, tile and flag at once. Glyph 1, the white face, sits next
    // to it in the character set but gives element 0 and no flag.
    EXPECT_EQ(cell(2, attribute), (CellClass{tile(4, attribute), true})) << "attribute " << attribute;
    EXPECT_EQ(cell(1, attribute), (CellClass{tile(0, attribute), false})) << "attribute " << attribute;
  }
}

}  // namespace
}  // namespace quarnel
