// The 16 colours of the PC text screen, and taking any colour to the
// nearest of them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace quarnel {

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// PC colour numbers 0-15 as the screen shows them (8 bits a channel).
inline constexpr std::array<Rgb, 16> kPcColours{{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white)
// as PC colour numbers.
inline constexpr std::array<std::uint8_t, 8> kAnsiToPc{0, 4, 2, 6, 1, 5, 3, 7};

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

// The colour of a 256-colour code: 16-231 a 6 x 6 x 6 cube, 232-255 greys;
// 0-15 are the ANSI colours, dark then bright.
Rgb xtermColour(int code);

// A palette of 16 colours with 6 bits a channel (0-63), as XBin, ADF and
// IDF store it: the colours from R, G, B bytes, and whether they are the
// PC's own.
using SixBitPalette = std::array<Rgb, 16>;
SixBitPalette sixBitPalette(std::span<const std::uint8_t, 48> bytes);
bool isStandardPalette(const SixBitPalette& palette);

}  // namespace quarnel
