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

namespace glyph_lookup {

// The glyph table folded into one entry per glyph code, and the text
// element code of every attribute, so that classifying a cell takes a few
// lookups and no branch that a picture's glyphs could mislead.
struct Tables {
  // A cell is a text element when these bits meet its attribute with
  // kAlwaysBit added: kAlwaysBit for glyphs without an element of their own,
  // the background bits for the blank, nothing for the others.
  std::array<std::uint16_t, 256> textWhen;
  std::array<std::uint8_t, 256> element;
  // The element instead when the attribute is exactly swapAttribute; equal
  // to `element` for glyphs without such a rule.
  std::array<std::uint8_t, 256> swapAttribute;
  std::array<std::uint8_t, 256> swapElement;
  // By attribute: the background (the high four bits, bit 7 included), with
  // black coded like light grey.
  std::array<std::uint8_t, 256> textElement;
};

inline constexpr std::uint16_t kAlwaysBit = 0x100;

extern const Tables kTables;

}  // namespace glyph_lookup

// The tile of a cell whose glyph has no element of its own: the element code
// tells the background, the colour byte carries the glyph.
inline Tile textElement(std::uint8_t glyph, std::uint8_t attribute) {
  return Tile{glyph_lookup::kTables.textElement[attribute], glyph};
}

// The tile of one cell and whether it is a smiley cell. No state, no other
// input. Inline, since the scan calls it for every cell.
inline CellClass classify(std::uint8_t glyph, std::uint8_t attribute) {
  const glyph_lookup::Tables& t = glyph_lookup::kTables;
  const bool text = ((attribute | glyph_lookup::kAlwaysBit) & t.textWhen[glyph]) != 0;
  const std::uint8_t element = attribute == t.swapAttribute[glyph] ? t.swapElement[glyph] : t.element[glyph];
  return CellClass{Tile{text ? t.textElement[attribute] : element, text ? glyph : attribute}, glyph == kSmileyGlyph};
}

}  // namespace quarnel
