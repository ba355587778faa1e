// Each bright-background cell on its own: a complement where one fits,
// else the background that looks nearest among the dark ones.
#include "art/picture/ice_flatten.h"

#include <array>
#include <optional>

#include "art/picture/nearest_colour.h"

namespace quarnel {
namespace {

constexpr std::uint8_t kFullBlock = 219;
constexpr std::uint8_t kLowerHalf = 220;
constexpr std::uint8_t kLeftHalf = 221;
constexpr std::uint8_t kRightHalf = 222;
constexpr std::uint8_t kUpperHalf = 223;

std::optional<std::uint8_t> halfBlockComplement(std::uint8_t glyph) {
  switch (glyph) {
    case kLowerHalf: return kUpperHalf;
    case kUpperHalf: return kLowerHalf;
    case kLeftHalf: return kRightHalf;
    case kRightHalf: return kLeftHalf;
    default: return std::nullopt;
  }
}

std::uint8_t attributeOf(unsigned foreground, unsigned background) {
  return static_cast<std::uint8_t>(foreground | (background << 4));
}

// The cell without bit 7; false when it only comes near.
bool flattened(ArtCell& cell) {
  const unsigned foreground = cell.attribute & 0x0FU;
  const unsigned darkBackground = (cell.attribute >> 4) & 0x07U;
  const unsigned brightBackground = darkBackground | 0x08U;
  if (cell.glyph == kFullBlock) {  // the background does not show
    cell.attribute = attributeOf(foreground, darkBackground);
    return true;
  }
  if (isBlankGlyph(cell.glyph)) {  // the foreground does not show
    cell.glyph = kFullBlock;
    cell.attribute = attributeOf(brightBackground, 0);
    return true;
  }
  if (const auto complement = halfBlockComplement(cell.glyph); complement && foreground < 8) {
    // The complement draws the other half: its colours change places.
    const std::uint8_t swappedForeground = brightBackground;
    const std::uint8_t swappedBackground = foreground;
    cell.glyph = *complement;
    cell.attribute = attributeOf(swappedForeground, swappedBackground);
    return true;
  }
  static const std::array<std::uint8_t, 8> kNearestDark = [] {
    std::array<std::uint8_t, 8> dark{};
    for (std::size_t colour = 0; colour < dark.size(); ++colour)
      dark[colour] = nearestPcColour(kPcColours[colour | 0x08U], 8).number;
    return dark;
  }();
  cell.attribute = attributeOf(foreground, kNearestDark[darkBackground]);
  return false;
}

}  // namespace

long flattenIce(ArtImage& image, WindowPlace window) {
  if (!image.iceColours) return 0;
  image.iceColours = false;
  long approximated = 0;
  for (int row = 0; row < image.height; ++row) {
    const bool rowInWindow = row >= window.row && row < window.row + kScreenRows;
    for (int column = 0; column < image.width; ++column) {
      ArtCell& cell = image.cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(image.width) +
                                  static_cast<std::size_t>(column)];
      if ((cell.attribute & 0x80) == 0 || flattened(cell)) continue;
      if (rowInWindow && column >= window.column && column < window.column + kScreenColumns) ++approximated;
    }
  }
  return approximated;
}

}  // namespace quarnel
