// A grid of cells of a fixed width that grows downward as rows are written,
// within the picture limits; the IDF reader fills one run after run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "art/picture/art_image.h"

namespace quarnel {

class ArtGrid {
 public:
  explicit ArtGrid(int width) : width_(width) { checkArtDimensions(width, 0); }

  int width() const { return width_; }
  int height() const { return height_; }

  // The cell at (row, column), the grid grown to hold the row. Raises
  // ArtError when the row lies beyond the limits.
  ArtCell& cell(std::int64_t row, int column) {
    if (row >= height_) grow(row + 1);
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column)];
  }

  // Makes the grid `rows` high at least, the new rows blank.
  void grow(std::int64_t rows) {
    if (rows <= height_) return;
    checkArtDimensions(width_, rows);
    height_ = static_cast<int>(rows);
    cells_.resize(static_cast<std::size_t>(height_) * static_cast<std::size_t>(width_));
  }

  // Moves the cells into `image`, with the grid's size.
  void moveInto(ArtImage& image) {
    image.width = width_;
    image.height = height_;
    image.cells = std::move(cells_);
    cells_.clear();
    height_ = 0;
  }

 private:
  int width_;
  int height_ = 0;
  std::vector<ArtCell> cells_;
};

}  // namespace quarnel
