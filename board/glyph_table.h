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

// A cell as one 16-bit number: the glyph code in the low byte, the attribute
// byte in the high byte.
inline constexpr int kCellWords = 0x10000;
constexpr std::uint16_t cellWord(std::uint8_t glyph, std::uint8_t attribute) {
  return static_cast<std::uint16_t>(glyph | attribute << 8);
}

namespace glyph_lookup {

// The glyph table and its attribute rules folded, at compile time, into the
// tile of every possible cell, so that classifying a cell is one lookup with
// no branch that a picture's glyphs could mislead. 128 KiB, of which a
// conversion reads only the entries its picture uses.
extern const std::array<Tile, kCellWords> kCellTiles;

}  // namespace glyph_lookup

// The tile of a cell. No state, no other input; inline, since the scan calls
// it for every cell.
inline Tile cellTile(std::uint16_t word) { return glyph_lookup::kCellTiles[word]; }

// The tile of one cell and whether it is a smiley cell.
inline CellClass classify(std::uint8_t glyph, std::uint8_t attribute) {
  return CellClass{cellTile(cellWord(glyph, attribute)), glyph == kSmileyGlyph};
}

}  // namespace quarnel
