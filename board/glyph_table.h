// Classification of one screen cell into a board tile by its glyph code,
// with the attribute rules of the blank and the light shade.
#pragma once

#include <cstdint>

#include "board/tile.h"

namespace quarnel {

struct CellClass {
  Tile tile;
  bool smiley = false;  // the cell holds the smiling face that places the player
  friend bool operator==(const CellClass&, const CellClass&) = default;
};

// The tile of a cell whose glyph has no element of its own: the element code
// tells the background (black counts as light grey), the colour byte carries
// the glyph.
Tile textElement(std::uint8_t glyph, std::uint8_t attribute);

// The tile of one cell and whether it is a smiley cell. No state, no other input.
CellClass classify(std::uint8_t glyph, std::uint8_t attribute);

}  // namespace quarnel
