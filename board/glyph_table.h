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

inline constexpr std::uint8_t kSmileyGlyph = 2;

CellClass classify(std::uint8_t glyph, std::uint8_t attribute);

}  // namespace quarnel
