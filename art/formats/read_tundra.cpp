// TundraDraw: a signature, then glyphs drawn at a cursor, with commands
// that move it or set 24-bit colours, which become the nearest PC colours.
// Bright backgrounds are part of the format: the picture is in iCE colours.
#include <string>

#include "art/formats/byte_reader.h"
#include "art/formats/format_readers.h"
#include "art/formats/sauce_limits.h"
#include "art/picture/nearest_colour.h"
#include "art/picture/text_canvas.h"
#include "core/counted.h"

namespace quarnel {
namespace {

constexpr std::size_t kSignatureBytes = 9;  // 0x18 "TUNDRA24"
constexpr std::uint8_t kGoTo = 1;
constexpr std::uint8_t kSetForeground = 2;
constexpr std::uint8_t kSetBackground = 4;
constexpr std::uint8_t kSetBoth = 6;

}  // namespace

ArtFile readTundra(std::span<const std::uint8_t> file, const ReadOptions& options) {
  const SauceSplit split = splitSauce(file);
  ByteReader data(split.content);
  data.take(kSignatureBytes, "the TundraDraw header");
  TextCanvas canvas(textWidth(split.sauce, options.width));
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  long nearest = 0;
  // A colour as 0x00RRGGBB (the top byte is not used) to a PC colour number.
  auto colour = [&](const char* what) {
    const std::uint32_t value = data.bigEndianLong(what);
    const NearestColour pc = nearestPcColour({static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                                              static_cast<std::uint8_t>(value)});
    if (!pc.onPalette) ++nearest;
    return pc.number;
  };
  while (!data.atEnd()) {
    std::uint8_t glyph = data.byte("the drawing");
    if (glyph == kGoTo) {
      const char* const what = "a move of the cursor";
      const std::uint32_t row = data.bigEndianLong(what);
      const std::uint32_t column = data.bigEndianLong(what);
      canvas.moveTo(row, column);
      continue;
    }
    if (glyph == kSetForeground || glyph == kSetBackground || glyph == kSetBoth) {
      const char* const what = "a change of colour";
      const std::uint8_t command = glyph;
      glyph = data.byte(what);
      if (command != kSetBackground) foreground = colour(what);
      if (command != kSetForeground) background = colour(what);
    }
    canvas.put(glyph, static_cast<std::uint8_t>(foreground | background << 4));
  }
  ArtFile image;
  canvas.moveInto(image);
  image.format = ArtFormat::tundra;
  image.sauce = split.sauce;
  warnImpossibleSauce(image);
  image.iceColours = true;
  if (nearest > 0)
    image.warnings.push_back(counted(nearest, "colour", "colours") +
                             " off the PC palette taken to the nearest PC colours");
  return image;
}

}  // namespace quarnel
