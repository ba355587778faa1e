// Nearest colours by the distance in RGB, each channel weighed alike.
#include "art/picture/nearest_colour.h"

#include <cstdlib>

namespace quarnel {

NearestColour nearestPcColour(Rgb colour, int count) {
  NearestColour best;
  long bestDistance = -1;
  for (int number = 0; number < count; ++number) {
    const Rgb& pc = kPcColours[static_cast<std::size_t>(number)];
    const long dr = colour.red - pc.red;
    const long dg = colour.green - pc.green;
    const long db = colour.blue - pc.blue;
    const long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      best.number = static_cast<std::uint8_t>(number);
    }
  }
  const Rgb& pc = kPcColours[best.number];
  best.onPalette = std::abs(colour.red - pc.red) <= kSameColourSlack &&
                   std::abs(colour.green - pc.green) <= kSameColourSlack &&
                   std::abs(colour.blue - pc.blue) <= kSameColourSlack;
  return best;
}

Rgb xtermColour(int code) {
  if (code < 16) {
    const auto pc = static_cast<std::uint8_t>(kAnsiToPc[static_cast<std::size_t>(code % 8)] | (code >= 8 ? 8 : 0));
    return kPcColours[pc];
  }
  if (code < 232) {
    constexpr std::array<int, 6> kLevels{0, 95, 135, 175, 215, 255};
    const int cube = code - 16;
    return {kLevels[static_cast<std::size_t>(cube / 36)], kLevels[static_cast<std::size_t>(cube / 6 % 6)],
            kLevels[static_cast<std::size_t>(cube % 6)]};
  }
  const int grey = 8 + 10 * (code - 232);
  return {grey, grey, grey};
}

SixBitPalette sixBitPalette(std::span<const std::uint8_t, 48> bytes) {
  SixBitPalette palette;
  for (std::size_t number = 0; number < palette.size(); ++number)
    palette[number] = {bytes[3 * number], bytes[3 * number + 1], bytes[3 * number + 2]};
  return palette;
}

bool isStandardPalette(const SixBitPalette& palette) {
  // 6-bit levels 0, 21, 42, 63 stand for 8-bit 0x00, 0x55, 0xAA, 0xFF.
  for (std::size_t number = 0; number < palette.size(); ++number) {
    const Rgb& six = palette[number];
    const Rgb scaled{six.red * 255 / 63, six.green * 255 / 63, six.blue * 255 / 63};
    if (!(scaled == kPcColours[number])) return false;
  }
  return true;
}

}  // namespace quarnel
