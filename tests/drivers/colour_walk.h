// The attribute walk that the colour change test draws and checks: every
// cell of the screen in an attribute that follows no pattern, so that the
// display moves between attributes in every way, and a second frame that
// changes every third cell.
#pragma once

#include <cstdint>

#include "screen/text_screen.h"

namespace quarnel::testing {

// The attribute of `cell` in frame 0 or 1.
inline std::uint8_t walkAttribute(int cell, int frame) {
  // A mixing hash of the cell (and frame), so that neighbours are unrelated.
  std::uint32_t x = static_cast<std::uint32_t>(cell) + (frame == 1 && cell % 3 == 0 ? 0x9E3779B9u : 0u);
  x = (x ^ (x >> 16)) * 0x45D9F3Bu;
  x = (x ^ (x >> 16)) * 0x45D9F3Bu;
  x ^= x >> 16;
  return static_cast<std::uint8_t>(x);
}

// A letter for each cell, so a cell drawn in the wrong place shows.
inline std::uint8_t walkGlyph(int cell) { return static_cast<std::uint8_t>('A' + cell % 26); }

inline TextScreen walkPicture(int frame) {
  TextScreen screen;
  for (int cell = 0; cell < kScreenCells; ++cell) screen.setCell(cell, walkGlyph(cell), walkAttribute(cell, frame));
  return screen;
}

}  // namespace quarnel::testing
