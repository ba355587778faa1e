// The width of a BIN file that has no SAUCE record to give it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quarnel {

struct BinWidth {
  int columns = 160;
  std::string warning;  // empty when the width is the customary one beyond doubt
};

// The width of raw glyph and attribute pairs: a file of exactly 4,000 bytes
// is an 80 x 25 screen; else of 80 and 160 columns those that fill whole
// rows, and of two that both do, the one under which each row is most like
// the next (art changes little from one row to the next; the wrong width
// shuffles it); 160 when neither fills whole rows.
BinWidth guessBinWidth(std::span<const std::uint8_t> data);

}  // namespace quarnel
