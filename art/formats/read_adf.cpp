// ADF (Artworx): a version byte, a 64-entry palette, a 256-glyph font of 16
// rows, then 80-column cells. Always in iCE colours.
#include <array>
#include <string>

#include "art/formats/byte_reader.h"
#include "art/formats/format_readers.h"
#include "art/formats/own_font.h"
#include "art/picture/own_palette.h"

namespace quarnel {
namespace {

constexpr int kAdfColumns = 80;
constexpr std::size_t kPaletteEntries = 64;
constexpr int kFontHeight = 16;
constexpr std::size_t kFontBytes = 256 * kFontHeight;
// The palette entries the 16 attribute colours take, as the EGA numbers them.
constexpr std::array<std::size_t, 16> kAttributeEntries{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

}  // namespace

ArtFile readAdf(std::span<const std::uint8_t> file, const ReadOptions& options) {
  const SauceSplit split = splitSauce(file);
  ByteReader data(split.content);
  data.byte("the ADF header");
  const auto palette = data.take(kPaletteEntries * 3, "the palette");
  const auto font = data.take(kFontBytes, "the font");

  ArtFile image;
  image.format = ArtFormat::adf;
  image.sauce = split.sauce;
  image.iceColours = true;
  std::array<std::uint8_t, 48> used{};
  for (std::size_t number = 0; number < kAttributeEntries.size(); ++number)
    for (std::size_t channel = 0; channel < 3; ++channel)
      used[3 * number + channel] = palette[3 * kAttributeEntries[number] + channel];
  noteOwnFont(font, kFontHeight, image.warnings);

  placeCellPairs(image, data.take(data.left(), "the image data"), options.width.value_or(kAdfColumns));
  showOwnPalette(image, sixBitPalette(used), options.keepPalette);
  return image;
}

}  // namespace quarnel
