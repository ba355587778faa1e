// IDF (iCE Draw): a 12-byte header with the picture's corners, cells with
// runs, then a 256-glyph font of 16 rows and a 16-colour palette. Always in
// iCE colours.
#include <string>

#include "art/formats/byte_reader.h"
#include "art/formats/format_readers.h"
#include "art/formats/own_font.h"
#include "art/picture/art_grid.h"
#include "art/picture/own_palette.h"

namespace quarnel {
namespace {

// Splits the data by size: what follows the 12 header bytes, less the fixed font and palette at
// the end, is cells. The corners give only the default width; the grid grows as cells and runs
// arrive, so their number decides the height. Order matters, since one reader hands out header,
// cells, font and palette in turn, while a second walks the cells alone.
constexpr std::size_t kSignatureBytes = 4;  // 0x04 "1.4"
constexpr int kFontHeight = 16;
constexpr std::size_t kFontBytes = 256 * kFontHeight;
constexpr std::size_t kPaletteBytes = 48;

}  // namespace

ArtFile readIdf(std::span<const std::uint8_t> file, const ReadOptions& options) {
  const SauceSplit split = splitSauce(file);
  ByteReader header(split.content);
  const char* const what = "the IDF header";
  header.take(kSignatureBytes, what);
  const int x1 = header.word(what);
  header.word(what);
  const int x2 = header.word(what);
  header.word(what);
  // Both columns count as part of the picture: 0 to 79 gives 80 columns, and equal edges give 1.
  if (x2 < x1) throw ArtError("the picture's right edge, column " + std::to_string(x2) + ", lies left of its left edge");
  const int width = options.width.value_or(x2 - x1 + 1);
  checkArtDimensions(width, 0);
  // Must come before the subtraction: the sizes are unsigned, so fewer than 4144 bytes left would
  // wrap to a huge cell length.
  if (header.left() < kFontBytes + kPaletteBytes)
    throw ArtError("the font and palette after the image are cut short");
  const std::size_t dataBytes = header.left() - kFontBytes - kPaletteBytes;
  ByteReader data(header.take(dataBytes, "the image data"));
  const auto font = header.take(kFontBytes, "the font");
  const auto palette = header.take(kPaletteBytes, "the palette");

  ArtFile image;
  image.format = ArtFormat::idf;
  image.sauce = split.sauce;
  image.iceColours = true;
  noteOwnFont(font, kFontHeight, image.warnings);

  // Cells come in pairs; the pair 01 00 starts a run: a count, then the
  // cell to repeat.
  ArtGrid grid(width);
  std::int64_t cell = 0;
  auto place = [&](ArtCell value, std::int64_t count) {
    if (count > kMaxArtCells - cell)
      throw ArtError("a run of " + std::to_string(count) + " cells at cell " + std::to_string(cell) +
                     " overflows any real picture");
    // Rounds up to whole rows before writing: at width 80, 20 cells from cell 70 need (90 + 79) /
    // 80 = 2 rows. A count of 0 places nothing.
    grid.grow((cell + count + width - 1) / width);
    for (std::int64_t i = 0; i < count; ++i, ++cell) grid.cell(cell / width, static_cast<int>(cell % width)) = value;
  };
  // A lone last byte cannot form a cell and is ignored.
  while (data.left() >= 2) {
    const std::uint8_t glyph = data.byte(what);
    const std::uint8_t attribute = data.byte(what);
    if (glyph == 1 && attribute == 0) {
      const char* const run = "a run in the image data";
      const std::uint16_t count = data.word(run);
      const std::uint8_t runGlyph = data.byte(run);
      place({runGlyph, data.byte(run)}, count);
    } else {
      place({glyph, attribute}, 1);
    }
  }
  grid.moveInto(image);
  showOwnPalette(image, sixBitPalette(palette.first<48>()), options.keepPalette);
  return image;
}

}  // namespace quarnel
