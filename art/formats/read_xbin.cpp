// XBin: an 11-byte header with the size, then an optional palette and font,
// then the cells, plain or in runs.
#include <string>

#include "art/formats/byte_reader.h"
#include "art/formats/format_readers.h"
#include "art/formats/own_font.h"
#include "art/picture/own_palette.h"

namespace quarnel {
namespace {

// Reads the parts in the order they are stored, with the header's flags deciding which are present
// and how the cells are packed. A part whose flag is clear takes no bytes, so each flag must be
// honoured before the next part is read. Runs are expanded straight into the image's cells, which
// are sized from the header beforehand; plain cells are taken as one block.
constexpr std::uint8_t kHasPalette = 0x01;
constexpr std::uint8_t kHasFont = 0x02;
constexpr std::uint8_t kCompressed = 0x04;
constexpr std::uint8_t kNonBlink = 0x08;
constexpr std::uint8_t kFiveTwelveGlyphs = 0x10;
constexpr int kMaxFontHeight = 32;
constexpr int kDefaultFontHeight = 16;
constexpr std::size_t kSignatureBytes = 5;  // "XBIN" 0x1A

// Compressed cells: each run is a count byte (kind in the top two bits,
// count - 1 below) and what the kind says follows.
void readRuns(ByteReader& data, std::vector<ArtCell>& cells) {
  std::size_t filled = 0;
  // The cell total ends the loop, not the end of the data: bytes after the last cell stay unread,
  // and an image of no cells reads nothing.
  while (filled < cells.size()) {
    const std::uint8_t head = data.byte("the compressed image data");
    const int kind = head >> 6;
    // A head of 0xC4 is kind 3 with 4 in the low bits, so 5 cells; a run holds 1 to 64.
    const std::size_t count = (head & 0x3F) + 1u;
    // Checked before any cell is written. The subtraction cannot wrap, because filled never passes
    // the size.
    if (count > cells.size() - filled)
      throw ArtError("a run of " + std::to_string(count) + " cells at cell " + std::to_string(filled) +
                     " overflows the image of " + std::to_string(cells.size()) + " cells");
    const char* const what = "the compressed image data";
    switch (kind) {
      // Kind 0 stores both bytes for each cell, 1 shares the glyph, 2 shares the attribute and 3
      // shares both.
      case 0:
        for (std::size_t i = 0; i < count; ++i) {
          const std::uint8_t glyph = data.byte(what);
          cells[filled + i] = {glyph, data.byte(what)};
        }
        break;
      case 1: {
        const std::uint8_t glyph = data.byte(what);
        for (std::size_t i = 0; i < count; ++i) cells[filled + i] = {glyph, data.byte(what)};
        break;
      }
      case 2: {
        const std::uint8_t attribute = data.byte(what);
        for (std::size_t i = 0; i < count; ++i) cells[filled + i] = {data.byte(what), attribute};
        break;
      }
      default: {
        const std::uint8_t glyph = data.byte(what);
        const std::uint8_t attribute = data.byte(what);
        for (std::size_t i = 0; i < count; ++i) cells[filled + i] = {glyph, attribute};
        break;
      }
    }
    filled += count;
  }
}

}  // namespace

ArtFile readXBin(std::span<const std::uint8_t> file, const ReadOptions& options) {
  const SauceSplit split = splitSauce(file);
  ByteReader data(split.content);
  const char* const header = "the XBin header";
  data.take(kSignatureBytes, header);
  const int width = data.word(header);
  const int height = data.word(header);
  int fontHeight = data.byte(header);
  const std::uint8_t flags = data.byte(header);
  if (fontHeight == 0) fontHeight = kDefaultFontHeight;
  if (fontHeight > kMaxFontHeight)
    throw ArtError("a font height of " + std::to_string(fontHeight) + " is beyond XBin's " +
                   std::to_string(kMaxFontHeight));
  // Refused here because the font length below assumes 256 glyphs.
  if ((flags & kFiveTwelveGlyphs) != 0)
    throw ArtError("the image uses 512 glyphs; a screen image has 256");
  checkArtDimensions(width, height);

  ArtFile image;
  image.format = ArtFormat::xbin;
  image.sauce = split.sauce;
  image.iceColours = (flags & kNonBlink) != 0;
  std::optional<SixBitPalette> palette;
  if ((flags & kHasPalette) != 0) palette = sixBitPalette(data.take(48, "the palette").first<48>());
  std::span<const std::uint8_t> font;
  if ((flags & kHasFont) != 0) font = data.take(static_cast<std::size_t>(256 * fontHeight), "the font");
  // Without the font flag the span is still empty, which stands for no font and adds no warning.
  noteOwnFont(font, fontHeight, image.warnings);

  const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if ((flags & kCompressed) != 0) {
    image.width = width;
    image.height = height;
    // The size set here is the limit the run reader fills up to, so it must be set first.
    image.cells.resize(cells);
    readRuns(data, image.cells);
  } else {
    // Two bytes a cell: 80 x 25 takes 4000.
    placeCellPairs(image, data.take(cells * 2, "the image data"), width);
  }
  if (palette) showOwnPalette(image, *palette, options.keepPalette);
  return image;
}

}  // namespace quarnel
