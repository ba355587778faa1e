// Rewriting attributes through a palette mapping of 16 entries.
#include "art/picture/own_palette.h"
#include "core/counted.h"

#include <array>
#include <string>

namespace quarnel {
namespace {

std::uint8_t eightBits(int sixBits) { return static_cast<std::uint8_t>(eightBitLevel(sixBits)); }

struct MappedColour {
  std::uint8_t number = 0;
  bool visible = false;  // the PC colour looks other than the palette's
};

}  // namespace

void showOwnPalette(ArtImage& image, const SixBitPalette& palette, bool keepNumbers) {
  if (isStandardPalette(palette)) return;
  // Keeping the numbers leaves each cell as it is; the warning alone tells that the colours
  // differ.
  if (keepNumbers) {
    image.warnings.emplace_back("the file's own palette cannot be carried; the image shows the PC's 16 colours");
    return;
  }
  std::array<MappedColour, 16> foreground;
  std::array<MappedColour, 16> background;
  // Without iCE colours a background has three bits, so entries 8-15 of `background` stay unset,
  // and the mask in the cell loop keeps them from being read.
  const int backgrounds = image.iceColours ? 16 : 8;
  for (std::size_t entry = 0; entry < palette.size(); ++entry) {
    const Rgb colour{eightBits(palette[entry].red), eightBits(palette[entry].green), eightBits(palette[entry].blue)};
    // Each entry is matched once here, so the loop over the cells needs table look-ups only. A
    // foreground may take any of the 16 colours, while a background is held to those its bits can
    // store.
    const NearestColour any = nearestPcColour(colour);
    foreground[entry] = {any.number, !any.onPalette};
    if (static_cast<int>(entry) < backgrounds) {
      const NearestColour dark = nearestPcColour(colour, backgrounds);
      background[entry] = {dark.number, !dark.onPalette};
    }
  }
  long changed = 0;
  for (ArtCell& cell : image.cells) {
    const MappedColour& shown = foreground[cell.attribute & 0x0F];
    // In iCE colours bit 7 is the background's bright bit; else it blinks
    // and stays.
    const unsigned backgroundEntry = image.iceColours ? cell.attribute >> 4 : (cell.attribute >> 4) & 0x07;
    const MappedColour& behind = background[backgroundEntry];
    const unsigned blink = image.iceColours ? 0 : cell.attribute & 0x80U;
    // Without iCE colours, attribute 0x9E has foreground entry 14, background entry 1 and blink.
    // If these map to 15 and 0, the result is 0x8F.
    cell.attribute = static_cast<std::uint8_t>(shown.number | (behind.number << 4) | blink);
    // A blank glyph shows no foreground, so only its background can make it count. A cell counts
    // once even when both its colours change.
    if ((shown.visible && !isBlankGlyph(cell.glyph)) || behind.visible) ++changed;
  }
  if (changed > 0)
    image.warnings.push_back("the file's own palette is taken to the nearest PC colours: " +
                             counted(changed, "cell changes", "cells change") +
                             " colour visibly (--palette keep keeps the colour numbers)");
}

}  // namespace quarnel
