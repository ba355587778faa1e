// The cursor of the text formats (ANSI, PCBoard, TundraDraw) on a grid
// that grows downward. Wrap is immediate: a glyph in the last column sends
// the cursor to the start of the next row at once.
#pragma once

#include <algorithm>
#include <cstdint>

#include "art/picture/art_grid.h"

namespace quarnel {

class TextCanvas {
 public:
  // `expectedCells`: about how many cells the text will fill, so that the
  // grid need not be moved as it grows (a text file holds about a glyph a
  // byte).
  explicit TextCanvas(int width, std::int64_t expectedCells = 0) : grid_(width), width_(width) {
    grid_.reserve(expectedCells);
  }

  int width() const { return width_; }
  std::int64_t row() const { return row_; }
  int column() const { return column_; }

  // Field by field: a cell put together on the stack and copied whole
  // costs the reader of big files a stalled load for every glyph.
  void put(std::uint8_t glyph, std::uint8_t attribute) {
    ArtCell& cell = grid_.cell(row_, column_);
    cell.glyph = glyph;
    cell.attribute = attribute;
    if (++column_ == width_) newLine();
  }

  void newLine() {
    column_ = 0;
    row_ = std::min<std::int64_t>(row_ + 1, kMaxArtCells);
  }

  // Places the cursor; a column at or past the right edge is the start of
  // the next row, as after a glyph in the last column.
  void moveTo(std::int64_t row, std::int64_t column) {
    row_ = std::clamp<std::int64_t>(row, 0, kMaxArtCells);
    column_ = static_cast<int>(std::clamp<std::int64_t>(column, 0, width_));
    if (column_ == width_) newLine();
  }

  // Sets a cell of the cursor's row, leaving the cursor where it is.
  void set(int column, ArtCell cell) { grid_.cell(row_, column) = cell; }

  // An empty grid, the cursor at the top left.
  void clear() {
    grid_ = ArtGrid(width_);
    row_ = 0;
    column_ = 0;
  }

  void moveInto(ArtImage& image) { grid_.moveInto(image); }

 private:
  ArtGrid grid_;
  int width_;
  std::int64_t row_ = 0;
  int column_ = 0;
};

}  // namespace quarnel
