// Nearest colours by how different they look (CIEDE2000).
#include "art/picture/nearest_colour.h"

#include "art/picture/colour_difference.h"

namespace quarnel {

NearestColour nearestPcColour(Rgb colour, int count) {
  static const std::array<Lab, 16> kPcLab = [] {
    std::array<Lab, 16> lab;
    for (std::size_t number = 0; number < lab.size(); ++number)
      lab[number] = labOf(kPcColours[number].red, kPcColours[number].green, kPcColours[number].blue);
    return lab;
  }();
  const Lab wanted = labOf(colour.red, colour.green, colour.blue);
  NearestColour best;
  double bestDifference = -1;
  for (int number = 0; number < count; ++number) {
    const double difference = ciede2000(wanted, kPcLab[static_cast<std::size_t>(number)]);
    if (bestDifference < 0 || difference < bestDifference) {
      bestDifference = difference;
      best.number = static_cast<std::uint8_t>(number);
    }
  }
  best.onPalette = bestDifference < kVisibleDifference;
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
