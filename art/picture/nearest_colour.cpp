// Nearest colours by how different they look (CIEDE2000).
#include "art/picture/nearest_colour.h"

#include "art/picture/colour_difference.h"

namespace quarnel {

namespace {

NearestColour nearestByDifference(Rgb colour, int count) {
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

}  // namespace

// CIEDE2000 costs some microseconds a colour, and art uses few colours over
// and over (TundraDraw sets one for nearly every glyph): the answers are
// remembered in a small table of the colours asked last, one slot for each
// colour's hash.
NearestColour nearestPcColour(Rgb colour, int count) {
  struct Answer {
    std::uint32_t question = 0;  // 0: none yet (a question always holds its count, 1-16)
    NearestColour nearest;
  };
  constexpr std::size_t kSlots = 1024;
  thread_local std::array<Answer, kSlots> answers{};
  const std::uint32_t question = static_cast<std::uint32_t>(count) << 24 | std::uint32_t{colour.red} << 16 |
                                 std::uint32_t{colour.green} << 8 | colour.blue;
  Answer& slot = answers[(question * 2654435761U) >> 22];
  if (slot.question != question) slot = {question, nearestByDifference(colour, count)};
  return slot.nearest;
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
  const auto same = [](std::uint8_t six, std::uint8_t pc) { return eightBitLevel(six) == pc; };
  for (std::size_t number = 0; number < palette.size(); ++number) {
    const Rgb& six = palette[number];
    const Rgb& pc = kPcColours[number];
    if (!same(six.red, pc.red) || !same(six.green, pc.green) || !same(six.blue, pc.blue)) return false;
  }
  return true;
}

}  // namespace quarnel
