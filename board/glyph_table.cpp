// The glyph table as its rows, and the lookup by glyph code built from them.
#include "board/glyph_table.h"

#include <array>

namespace quarnel {

constexpr std::array<GlyphRow, kGlyphTableRows> kGlyphTable{{
    {kSmileyGlyph, 4, GlyphRule::plain},             // black smiling face
    {32, 0, GlyphRule::textOnColouredBackground},    // space
    {132, 5, GlyphRule::plain},                      // a with diaeresis
    {157, 6, GlyphRule::plain},                      // yen sign
    {4, 7, GlyphRule::plain},                        // diamond suit
    {12, 8, GlyphRule::plain},                       // female sign
    {10, 9, GlyphRule::plain},                       // inverse white circle
    {232, 0, GlyphRule::plain},                      // capital phi
    {240, 0, GlyphRule::plain},                      // identical to
    {250, 0, GlyphRule::plain},                      // middle dot
    {11, 13, GlyphRule::plain},                      // male sign
    {127, 14, GlyphRule::plain},                     // house
    {248, 0, GlyphRule::plain},                      // degree sign
    {176, 19, GlyphRule::element20OnAttribute0x20},  // light shade
    {219, 21, GlyphRule::plain},                     // full block
    {178, 22, GlyphRule::plain},                     // dark shade
    {177, 23, GlyphRule::plain},                     // medium shade
    {254, 24, GlyphRule::plain},                     // black square
    {18, 25, GlyphRule::plain},                      // up down arrow
    {29, 26, GlyphRule::plain},                      // left right arrow
    {42, 32, GlyphRule::plain},                      // asterisk
    {205, 33, GlyphRule::plain},                     // double horizontal line
    {153, 0, GlyphRule::plain},                      // O with diaeresis
    {5, 0, GlyphRule::plain},                        // club suit
    {1, 0, GlyphRule::plain},                        // white smiling face
    {234, 0, GlyphRule::plain},                      // capital omega
    {227, 0, GlyphRule::plain},                      // pi
    {186, 43, GlyphRule::plain},                     // double vertical line
    {233, 0, GlyphRule::plain},                      // capital theta
}};

namespace {

// A glyph listed twice would leave only its later row in the lookup.
constexpr bool everyGlyphOnce() {
  std::array<int, 256> seen{};
  for (const GlyphRow& row : kGlyphTable)
    if (++seen[row.glyph] > 1) return false;
  return true;
}
static_assert(everyGlyphOnce(), "a glyph code is listed twice in the glyph table");

constexpr std::array<GlyphClass, 256> buildGlyphLookup() {
  std::array<GlyphClass, 256> lookup{};
  for (const GlyphRow& row : kGlyphTable) lookup[row.glyph] = GlyphClass{row.element, row.rule};
  return lookup;
}

}  // namespace

constexpr std::array<GlyphClass, 256> kGlyphLookup = buildGlyphLookup();

}  // namespace quarnel
