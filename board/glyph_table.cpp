// The glyph table: which glyph codes stand for which board elements.
#include "board/glyph_table.h"

#include <array>
#include <cstddef>

namespace quarnel {
namespace {

enum class GlyphRule : std::uint8_t {
  plain,                     // the element code with the cell's attribute as colour
  smileyCell,                // as plain, and the cell is a candidate smiley cell
  textOnColouredBackground,  // a text element instead when the attribute is above 15
  element20OnAttribute0x20,  // element 20 instead when the attribute is exactly 0x20
};

struct GlyphEntry {
  std::uint8_t glyph;
  std::uint8_t element;
  GlyphRule rule;
};

// In the order a reader looks a glyph up; every glyph code appears once.
constexpr std::array<GlyphEntry, 29> kGlyphTable{{
    {2, 4, GlyphRule::smileyCell},                  // black smiling face
    {32, 0, GlyphRule::textOnColouredBackground},   // space
    {132, 5, GlyphRule::plain},                     // a with diaeresis
    {157, 6, GlyphRule::plain},                     // yen sign
    {4, 7, GlyphRule::plain},                       // diamond suit
    {12, 8, GlyphRule::plain},                      // female sign
    {10, 9, GlyphRule::plain},                      // inverse white circle
    {232, 0, GlyphRule::plain},                     // capital phi
    {240, 0, GlyphRule::plain},                     // identical to
    {250, 0, GlyphRule::plain},                     // middle dot
    {11, 13, GlyphRule::plain},                     // male sign
    {127, 14, GlyphRule::plain},                    // house
    {248, 0, GlyphRule::plain},                     // degree sign
    {176, 19, GlyphRule::element20OnAttribute0x20}, // light shade
    {219, 21, GlyphRule::plain},                    // full block
    {178, 22, GlyphRule::plain},                    // dark shade
    {177, 23, GlyphRule::plain},                    // medium shade
    {254, 24, GlyphRule::plain},                    // black square
    {18, 25, GlyphRule::plain},                     // up down arrow
    {29, 26, GlyphRule::plain},                     // left right arrow
    {42, 32, GlyphRule::plain},                     // asterisk
    {205, 33, GlyphRule::plain},                    // double horizontal line
    {153, 0, GlyphRule::plain},                     // O with diaeresis
    {5, 0, GlyphRule::plain},                       // club suit
    {1, 0, GlyphRule::plain},                       // white smiling face
    {234, 0, GlyphRule::plain},                     // capital omega
    {227, 0, GlyphRule::plain},                     // pi
    {186, 43, GlyphRule::plain},                    // double vertical line
    {233, 0, GlyphRule::plain},                     // capital theta
}};

constexpr int kNoEntry = -1;

// Glyph code to its row of the table, so that a cell costs one lookup.
constexpr std::array<int, 256> kRowOfGlyph = [] {
  std::array<int, 256> rows{};
  rows.fill(kNoEntry);
  for (std::size_t row = 0; row < kGlyphTable.size(); ++row) {
    int& slot = rows[kGlyphTable[row].glyph];
    if (slot == kNoEntry) slot = static_cast<int>(row);  // the first row decides
  }
  return rows;
}();

constexpr bool everyGlyphOnce() {
  int listed = 0;
  for (int row : kRowOfGlyph) listed += row != kNoEntry;
  return listed == static_cast<int>(kGlyphTable.size());
}
static_assert(everyGlyphOnce(), "a glyph code is listed twice in the glyph table");

constexpr std::uint8_t kBlackBackgroundLimit = 15;
constexpr std::uint8_t kShadeAttribute = 0x20;
constexpr std::uint8_t kShadeElement = 20;

}  // namespace

Tile textElement(std::uint8_t glyph, std::uint8_t attribute) {
  // The high four bits, bit 7 included; black is coded like light grey.
  int background = attribute / 16;
  if (background == 0) background = 7;
  return Tile{static_cast<std::uint8_t>(46 + background), glyph};
}

CellClass classify(std::uint8_t glyph, std::uint8_t attribute) {
  const int row = kRowOfGlyph[glyph];
  if (row == kNoEntry) return CellClass{textElement(glyph, attribute), false};

  const GlyphEntry& entry = kGlyphTable[static_cast<std::size_t>(row)];
  const Tile plainTile{entry.element, attribute};
  switch (entry.rule) {
    case GlyphRule::plain:
      return CellClass{plainTile, false};
    case GlyphRule::smileyCell:
      return CellClass{plainTile, true};
    case GlyphRule::textOnColouredBackground:
      if (attribute > kBlackBackgroundLimit) return CellClass{textElement(glyph, attribute), false};
      return CellClass{plainTile, false};
    case GlyphRule::element20OnAttribute0x20:
      if (attribute == kShadeAttribute) return CellClass{Tile{kShadeElement, attribute}, false};
      return CellClass{plainTile, false};
  }
  return CellClass{plainTile, false};
}

}  // namespace quarnel
