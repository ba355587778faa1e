// The cursor of the text formats (ANSI, PCBoard, TundraDraw) on a grid
// that grows downward. Wrap is immediate: a glyph in the last column sends
// the cursor to the start of the next row at once.
//
// Erasing and clearing cost what they change, not the size of a row or of
// the grid: each row keeps its start and its end as a cell repeated (the
// blanks an erase leaves), and writes out only the cells between; a clear
// starts a new pass over the grid, in which every row not yet touched reads
// as blank.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "art/picture/art_image.h"

namespace quarnel {

class TextCanvas {
 public:
  static constexpr int kTabWidth = 8;

  // `expectedCells`: about how many cells the text will fill, so that the
  // grid need not be moved as it grows (a text file holds about a glyph a
  // byte).
  explicit TextCanvas(int width, std::int64_t expectedCells = 0) : width_(width) {
    checkArtDimensions(width, 0);
    cells_.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(expectedCells, 0, kMaxArtCells)));
  }

  int width() const { return width_; }
  std::int64_t row() const { return row_; }
  int column() const { return column_; }

  // A glyph at the cursor, which moves on. Raises ArtError when the row
  // lies beyond the limits.
  void put(std::uint8_t glyph, std::uint8_t attribute) {
    Row& row = touch();
    ArtCell* const cells = rowCells();
    const auto column = static_cast<std::uint16_t>(column_);
    if (column < row.headEnd) {
      fillCells(cells + column + 1, cells + row.headEnd, row.head);
      row.headEnd = column;
    } else if (column >= row.drawn) {
      fillCells(cells + row.drawn, cells + column, row.tail);
      row.drawn = static_cast<std::uint16_t>(column + 1);
    }
    cells[column] = ArtCell{glyph, attribute};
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

  // Moves the cursor to the next tab stop, one every kTabWidth columns.
  void nextTabStop() { moveTo(row_, (column_ / kTabWidth + 1) * kTabWidth); }

  // Blanks in `attribute` over the cursor's row: from the cursor to the end,
  // from the start to the cursor, or all of it. The cursor stays.
  void eraseToEnd(std::uint8_t attribute) {
    Row& row = touch();
    const ArtCell blank{' ', attribute};
    const auto column = static_cast<std::uint16_t>(column_);
    if (column <= row.headEnd) {
      row.headEnd = column;
      row.drawn = column;
    } else if (column < row.drawn) {
      row.drawn = column;
    } else if (!(row.tail == blank)) {
      fillCells(rowCells() + row.drawn, rowCells() + column, row.tail);
      row.drawn = column;
    }
    row.tail = blank;
  }

  void eraseToCursor(std::uint8_t attribute) {
    Row& row = touch();
    const ArtCell blank{' ', attribute};
    const auto end = static_cast<std::uint16_t>(column_ + 1);
    if (end >= row.drawn) {
      row.drawn = end;
      row.headEnd = end;
    } else if (end >= row.headEnd) {
      row.headEnd = end;
    } else if (!(row.head == blank)) {
      fillCells(rowCells() + end, rowCells() + row.headEnd, row.head);
      row.headEnd = end;
    }
    row.head = blank;
  }

  void eraseRow(std::uint8_t attribute) {
    Row& row = touch();
    row.headEnd = 0;
    row.drawn = 0;
    row.tail = ArtCell{' ', attribute};
  }

  // An empty grid, the cursor at the top left.
  void clear() {
    ++pass_;
    height_ = 0;
    row_ = 0;
    column_ = 0;
  }

  // Moves the cells into `image`, with the grid's size.
  void moveInto(ArtImage& image) {
    for (std::int64_t at = 0; at < height_; ++at) {
      const Row& row = current(at);
      ArtCell* const cells = cells_.data() + at * width_;
      fillCells(cells, cells + row.headEnd, row.head);
      fillCells(cells + row.drawn, cells + width_, row.tail);
    }
    cells_.resize(static_cast<std::size_t>(height_ * width_));
    image.width = width_;
    image.height = static_cast<int>(height_);
    image.cells = std::move(cells_);
    cells_.clear();
    rows_.clear();
    height_ = 0;
  }

 private:
  // A row as its first `headEnd` cells, all `head`; the cells up to `drawn`,
  // as they stand in the grid; and the rest, all `tail`. A row of an
  // earlier pass is blank.
  struct Row {
    std::uint32_t pass = 0;
    std::uint16_t headEnd = 0;
    std::uint16_t drawn = 0;
    ArtCell head;
    ArtCell tail;
  };

  Row& current(std::int64_t at) {
    Row& row = rows_[static_cast<std::size_t>(at)];
    if (row.pass != pass_) {
      row = Row{};
      row.pass = pass_;
    }
    return row;
  }

  // The cursor's row, the grid grown to hold it.
  Row& touch() {
    if (row_ >= height_) {
      checkArtDimensions(width_, row_ + 1);
      height_ = row_ + 1;
      if (static_cast<std::size_t>(height_) > rows_.size()) {
        rows_.resize(static_cast<std::size_t>(height_));
        cells_.resize(static_cast<std::size_t>(height_ * width_));
      }
    }
    return current(row_);
  }

  ArtCell* rowCells() { return cells_.data() + row_ * width_; }

  int width_;
  std::int64_t height_ = 0;
  std::uint32_t pass_ = 1;
  std::vector<Row> rows_;
  std::vector<ArtCell> cells_;  // rows_.size() rows of width_ cells
  std::int64_t row_ = 0;
  int column_ = 0;
};

}  // namespace quarnel
