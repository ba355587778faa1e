// Taking any colour to the nearest of the PC's 16, and the palettes that
// art files carry with them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "screen/pc_colours.h"

namespace quarnel {

// The PC colour that looks nearest to `colour` (by CIEDE2000) among the
// first `count` (8 for the dark ones a background has without iCE colours,
// else 16), and whether it is that colour to the eye: less than
// kVisibleDifference apart, as editors that keep their own palette near the
// PC's write them.
struct NearestColour {
  std::uint8_t number = 0;
  bool onPalette = false;
};
NearestColour nearestPcColour(Rgb colour, int count = 16);

// A palette of 16 colours with 6 bits a channel (0-63), as XBin, ADF and
// IDF store it: the colours from R, G, B bytes, and whether they are the
// PC's own.
using SixBitPalette = std::array<Rgb, 16>;
SixBitPalette sixBitPalette(std::span<const std::uint8_t, 48> bytes);
bool isStandardPalette(const SixBitPalette& palette);

// A channel of such a palette at 8 bits: 0-63 to 0-255 (a byte above 63 is
// no 6-bit level, and goes past 255).
constexpr int eightBitLevel(int sixBits) { return sixBits * 255 / 63; }

}  // namespace quarnel
