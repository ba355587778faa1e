// Classification of one screen cell into a board tile by its glyph code,
// with the attribute rules of the blank and the light shade.
#pragma once

#include <array>
#include <cstdint>

#include "board/tile.h"

namespace quarnel {

struct CellClass {
  Tile tile;
  bool smiley = false;  // the cell holds the smiling face that places the player
  friend bool operator==(const CellClass&, const CellClass&) = default;
};

inline constexpr std::uint8_t kSmileyGlyph = 2;

enum class GlyphRule : std::uint8_t {
  text,                      // no row: a text element by background, with the glyph as colour
  plain,                     // the row's element with the cell's attribute as colour
  textOnColouredBackground,  // a text element instead when the attribute is above 15
  element20OnAttribute0x20,  // element 20 instead when the attribute is exactly 0x20
};

struct GlyphClass {
  std::uint8_t element = 0;
  GlyphRule rule = GlyphRule::text;
};

// One row of the glyph table: the glyph code, its element and its rule.
struct GlyphRow {
  std::uint8_t glyph;
  std::uint8_t element;
  GlyphRule rule;
};
inline constexpr int kGlyphTableRows = 29;

// The glyph table's rows in the order the scan tries them.
extern const std::array<GlyphRow, kGlyphTableRows> kGlyphTable;

// The glyph table's rows by glyph code, built from them at compile time.
extern const std::array<GlyphClass, 256> kGlyphLookup;

inline constexpr std::uint8_t kShadeAttribute = 0x20;
inline constexpr std::uint8_t kShadeElement = 20;

// A text element tells the background (bit 7 included), with black coded
// like light grey.
constexpr std::uint8_t textElement(std::uint8_t attribute) {
  const int background = attribute / 16;
  return static_cast<std::uint8_t>(46 + (background == 0 ? 7 : background));
}

// Inline, since the scan calls it for every cell.
inline Tile cellTile(std::uint8_t glyph, std::uint8_t attribute) {
  const GlyphClass found = kGlyphLookup[glyph];
  switch (found.rule) {
    case GlyphRule::text:
      break;
    case GlyphRule::plain:
      return Tile{found.element, attribute};
    case GlyphRule::textOnColouredBackground:
      if (attribute <= 15) return Tile{found.element, attribute};
      break;
    case GlyphRule::element20OnAttribute0x20:
      return Tile{attribute == kShadeAttribute ? kShadeElement : found.element, attribute};
  }
  return Tile{textElement(attribute), glyph};
}

inline CellClass classify(std::uint8_t glyph, std::uint8_t attribute) {
  return CellClass{cellTile(glyph, attribute), glyph == kSmileyGlyph};
}

}  // namespace quarnel
