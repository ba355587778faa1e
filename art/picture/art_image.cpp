// The picture's grid, the limits every reader holds it to, and cells from
// their bytes.
#include "art/picture/art_image.h"

#include <string>

namespace quarnel {

void checkArtDimensions(std::int64_t width, std::int64_t height) {
  if (width < 1) throw ArtError("the picture has no width");
  if (width > kMaxArtWidth)
    throw ArtError("a width of " + std::to_string(width) + " columns is beyond any real picture (at most " +
                   std::to_string(kMaxArtWidth) + ")");
  // Dividing the limit avoids a product that could overflow, and the width is known to be at least
  // 1 here. At 80 columns, 16781312 / 80 allows 209766 rows. A height of 0 passes, which lets
  // callers test a width alone.
  if (height < 0 || height > kMaxArtCells / width)
    throw ArtError(std::to_string(width) + " x " + std::to_string(height) +
                   " cells is beyond any real picture (at most " + std::to_string(kMaxArtCells) + " cells)");
}

void placeCellPairs(ArtImage& image, std::span<const std::uint8_t> pairs, int width) {
  // The width is checked before the division by `rowBytes`, which would be zero for a width of 0.
  checkArtDimensions(width, 0);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 2;
  // Rounds up to whole rows: 161 bytes at width 80 give (161 + 159) / 160 = 2 rows.
  const std::size_t rows = (pairs.size() + rowBytes - 1) / rowBytes;
  checkArtDimensions(width, static_cast<std::int64_t>(rows));
  image.width = width;
  image.height = static_cast<int>(rows);
  image.cells.assign(rows * static_cast<std::size_t>(width), ArtCell{});
  for (std::size_t cell = 0; cell < pairs.size() / 2; ++cell) image.cells[cell] = {pairs[2 * cell], pairs[2 * cell + 1]};
  // Of 161 bytes the last is the glyph of cell 80, which exists because the rows were rounded up;
  // its attribute stays the default.
  if (pairs.size() % 2 != 0) image.cells[pairs.size() / 2].glyph = pairs.back();
}

std::string cellPairs(const ArtImage& image) {
  std::string pairs;
  pairs.reserve(image.cells.size() * 2);
  for (const ArtCell& cell : image.cells) {
    pairs += static_cast<char>(cell.glyph);
    pairs += static_cast<char>(cell.attribute);
  }
  return pairs;
}

}  // namespace quarnel
