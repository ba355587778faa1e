// PCBoard: text with @X colour codes (background, then foreground, one hex
// digit each) and @CLS@ to clear the screen; line ends and the end-of-file
// byte as in ANSI art.
#include <string_view>

#include "art/formats/format_readers.h"
#include "art/formats/sauce_limits.h"
#include "core/byte_string.h"
#include "art/picture/text_canvas.h"

namespace quarnel {
namespace {

// Turns the text into cells in one pass: line ends, tabs and codes steer a canvas, and other bytes
// are drawn in the attribute last set. Codes are tried before glyphs; a -1 from the digit lookup
// makes a malformed colour code fall through, so its characters are drawn as they stand. The
// attribute starts as light grey on black and outlasts a clear.
int hexDigit(std::uint8_t byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  return -1;
}

}  // namespace

ArtFile readPcboard(std::span<const std::uint8_t> file, const ReadOptions& options) {
  const SauceSplit split = splitSauce(file);
  const GlyphText glyphs = glyphText(split.content, split.sauce, options.encoding);
  const auto text = glyphs.text();
  TextCanvas canvas(textWidth(split.sauce, options.width));
  std::uint8_t attribute = 0x07;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const std::uint8_t byte = text[at];
    if (byte == kEndOfFileByte) break;
    if (byte == '\n') {
      canvas.newLine();
    } else if (byte == '\r') {
      continue;
    } else if (byte == '\t' && options.tabStops) {
      // The length test must precede the digit lookups, which read two bytes past the "@X".
      canvas.nextTabStop();
    } else if (byte == '@' && startsWith(text.subspan(at), "@X") && at + 3 < text.size() && hexDigit(text[at + 2]) >= 0 &&
               hexDigit(text[at + 3]) >= 0) {
      // "@X1F" gives 1 << 4 | 15 = 0x1F, bright white on blue.
      attribute = static_cast<std::uint8_t>(hexDigit(text[at + 2]) << 4 | hexDigit(text[at + 3]));
      // The loop's own step adds one more, so all four characters are passed over.
      at += 3;
    } else if (byte == '@' && startsWith(text.subspan(at), "@CLS@")) {
      canvas.clear();
      at += 4;
    } else {
      canvas.put(byte, attribute);
    }
  }
  ArtFile image;
  canvas.moveInto(image);
  image.format = ArtFormat::pcboard;
  image.sauce = split.sauce;
  image.encoding = glyphs.encoding;
  for (std::string& warning : glyphs.warnings()) image.warnings.push_back(std::move(warning));
  warnImpossibleSauce(image);
  image.iceColours = split.sauce && split.sauce->iceColours();
  return image;
}

}  // namespace quarnel
