// The glyph table as rows, from which the lookups that classify cells are
// built at compile time.
#pragma once

#include <array>
#include <cstdint>

#include "board/glyph_table.h"

namespace quarnel::glyph_rows {

enum class GlyphRule : std::uint8_t {
  plain,                     // the element code with the cell's attribute as colour
  textOnColouredBackground,  // a text element instead when the attribute is above 15
  element20OnAttribute0x20,  // element 20 instead when the attribute is exactly 0x20
};

struct GlyphEntry {
  std::uint8_t glyph;
  std::uint8_t element;
  GlyphRule rule;
};

// In the order a reader looks a glyph up; every glyph code appears once. The
// smiling face (2) also marks the smiley cell.
inline constexpr std::array<GlyphEntry, 29> kGlyphTable{{
    {2, 4, GlyphRule::plain},                       // black smiling face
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

inline constexpr std::uint8_t kShadeAttribute = 0x20;
inline constexpr std::uint8_t kShadeElement = 20;

// The element of a glyph without one of its own tells the background
// (bit 7 included), with black coded like light grey.
constexpr std::uint8_t textElementCode(int attribute) {
  const int background = attribute / 16;
  return static_cast<std::uint8_t>(46 + (background == 0 ? 7 : background));
}

constexpr bool everyGlyphOnce() {
  std::array<int, 256> seen{};
  for (const GlyphEntry& row : kGlyphTable)
    if (++seen[row.glyph] > 1) return false;
  return true;
}
static_assert(everyGlyphOnce(), "a glyph code is listed twice in the glyph table");
static_assert(kGlyphTable[0].glyph == kSmileyGlyph, "the smiling face leads the glyph table");


// The one glyph that has `rule`; -1 when none has, -2 when several have.
constexpr int glyphWithRule(GlyphRule rule) {
  int found = -1;
  for (const GlyphEntry& row : kGlyphTable) {
    if (row.rule != rule) continue;
    found = found == -1 ? row.glyph : -2;
  }
  return found;
}

}  // namespace quarnel::glyph_rows
