// Drawn cells counted once into sums over the rectangles from the top
// left, so that every window's count is four look-ups.
#include "art/picture/busiest_window.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quarnel {

bool isDrawn(const ArtImage& image, ArtCell cell) {
  const unsigned background = image.iceColours ? cell.attribute >> 4 : (cell.attribute >> 4) & 0x07U;
  return background != 0 || (!isBlankGlyph(cell.glyph) && (cell.attribute & 0x0F) != 0);
}

WindowPlace busiestWindow(const ArtImage& image) {
  const auto width = static_cast<std::size_t>(image.width);
  const auto height = static_cast<std::size_t>(image.height);
  // sums[(r * (width + 1)) + c]: the drawn cells above row r and left of column c.
  std::vector<std::int32_t> sums((height + 1) * (width + 1), 0);
  for (std::size_t row = 0; row < height; ++row) {
    std::int32_t inRow = 0;
    for (std::size_t column = 0; column < width; ++column) {
      inRow += isDrawn(image, image.cells[row * width + column]) ? 1 : 0;
      sums[(row + 1) * (width + 1) + column + 1] = sums[row * (width + 1) + column + 1] + inRow;
    }
  }
  const auto sumAt = [&](std::size_t row, std::size_t column) { return sums[row * (width + 1) + column]; };
  const std::size_t rows = std::min<std::size_t>(height, kScreenRows);
  const std::size_t columns = std::min<std::size_t>(width, kScreenColumns);
  WindowPlace best;
  std::int32_t most = -1;
  for (std::size_t top = 0; top + rows <= height; ++top) {
    for (std::size_t left = 0; left + columns <= width; ++left) {
      const std::int32_t drawn =
          sumAt(top + rows, left + columns) - sumAt(top, left + columns) - sumAt(top + rows, left) + sumAt(top, left);
      if (drawn > most) {
        most = drawn;
        best = {static_cast<int>(top), static_cast<int>(left)};
      }
    }
  }
  return best;
}

}  // namespace quarnel
