// Nearest colours by the distance in RGB, each channel weighed alike.
#include "art/picture/nearest_colour.h"

#include <cstdlib>

namespace quarnel {
namespace {

bool near(std::uint8_t a, std::uint8_t b) { return std::abs(a - b) <= kSameColourSlack; }

}  // namespace

NearestColour nearestPcColour(Rgb colour, int count) {
  NearestColour best;
  int bestDistance = -1;
  for (int number = 0; number < count; ++number) {
    const int distance = colourDistance(colour, kPcColours[static_cast<std::size_t>(number)]);
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      best.number = static_cast<std::uint8_t>(number);
    }
  }
  const Rgb& pc = kPcColours[best.number];
  best.onPalette = near(colour.red, pc.red) && near(colour.green, pc.green) && near(colour.blue, pc.blue);
  return best;
}

SixBitPalette sixBitPalette(std::span<const std::uint8_t, 48> bytes) {
  SixBitPalette palette;
  for (std::size_t number = 0; number < palette.size(); ++number)
    palette[number] = {bytes[3 * number], bytes[3 * number + 1], bytes[3 * number + 2]};
  return palette;
}

bool isStandardPalette(const SixBitPalette& palette) {
  // 6-bit levels 0, 21, 42, 63 stand for 8-bit 0x00, 0x55, 0xAA, 0xFF; a
  // byte above 63 is no 6-bit level and matches nothing.
  const auto same = [](std::uint8_t six, std::uint8_t pc) { return six * 255 / 63 == pc; };
  for (std::size_t number = 0; number < palette.size(); ++number) {
    const Rgb& six = palette[number];
    const Rgb& pc = kPcColours[number];
    if (!same(six.red, pc.red) || !same(six.green, pc.green) || !same(six.blue, pc.blue)) return false;
  }
  return true;
}

}  // namespace quarnel
