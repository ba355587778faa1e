// The 16 colours of the PC text screen, the order in which ANSI numbers
// eight of them, and the xterm 256-colour palette: the colour facts that the
// terminal and the art files are shown and read by.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quarnel {

// A colour with 8 bits a channel.
struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// PC colour numbers 0-15 as the screen shows them; 8-15 are the bright
// forms of 0-7.
inline constexpr std::array<Rgb, 16> kPcColours{{
    {0x00, 0x00, 0x00},  // black
    {0x00, 0x00, 0xAA},  // blue
    {0x00, 0xAA, 0x00},  // green
    {0x00, 0xAA, 0xAA},  // cyan
    {0xAA, 0x00, 0x00},  // red
    {0xAA, 0x00, 0xAA},  // magenta
    {0xAA, 0x55, 0x00},  // brown
    {0xAA, 0xAA, 0xAA},  // light grey
    {0x55, 0x55, 0x55},  // dark grey
    {0x55, 0x55, 0xFF},  // light blue
    {0x55, 0xFF, 0x55},  // light green
    {0x55, 0xFF, 0xFF},  // light cyan
    {0xFF, 0x55, 0x55},  // light red
    {0xFF, 0x55, 0xFF},  // light magenta
    {0xFF, 0xFF, 0x55},  // yellow
    {0xFF, 0xFF, 0xFF},  // white
}};

// ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white)
// as PC colour numbers. The order is its own inverse: entry n is also the
// ANSI number of PC colour n.
inline constexpr std::array<std::uint8_t, 8> kAnsiToPc{0, 4, 2, 6, 1, 5, 3, 7};

// The ANSI number 0-7 of PC colour `pc` or of its bright form.
constexpr int ansiColourNumber(int pc) { return kAnsiToPc[static_cast<std::size_t>(pc & 7)]; }

// The colour of an xterm 256-colour code: 0-15 the ANSI colours, dark then
// bright, as the PC shows them; 16-231 a 6 x 6 x 6 cube; 232-255 greys.
constexpr Rgb xtermColour(int code) {
  if (code < 16) return kPcColours[static_cast<std::size_t>(kAnsiToPc[static_cast<std::size_t>(code % 8)] | (code >= 8 ? 8 : 0))];
  if (code >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (code - 232));
    return {grey, grey, grey};
  }
  constexpr std::array<std::uint8_t, 6> kLevels{0, 95, 135, 175, 215, 255};
  const int cube = code - 16;
  return {kLevels[static_cast<std::size_t>(cube / 36)], kLevels[static_cast<std::size_t>(cube / 6 % 6)],
          kLevels[static_cast<std::size_t>(cube % 6)]};
}

// How far apart two colours are: the squared distance in RGB, each channel
// weighed alike.
constexpr int colourDistance(Rgb a, Rgb b) {
  const int red = a.red - b.red;
  const int green = a.green - b.green;
  const int blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}

}  // namespace quarnel
