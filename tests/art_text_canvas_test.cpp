// The text canvas keeps the start and end of each row as a repeated cell and
// a clear as a new pass; whatever it puts off, the picture must be the one
// a plain grid written cell by cell gives. Random runs of puts, moves,
// erases and clears on both are compared cell for cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "art/picture/text_canvas.h"

namespace quarnel {
namespace {

// The plain form: every cell written where the operation says.
class PlainGrid {
 public:
  explicit PlainGrid(int width) : width_(width) {}

  // Writes at the cursor, then steps right. Reaching the width wraps at once, so the column stays
  // between 0 and width_ - 1 and the next write cannot spill out of its row. At width 1 every put
  // ends on a new row.
  void put(std::uint8_t glyph, std::uint8_t attribute) {
    cell(column_) = {glyph, attribute};
    if (++column_ == width_) newLine();
  }
  // Moves the cursor without touching cells_, so a line feed at the end of a run adds no height
  // until something is written there.
  void newLine() {
    column_ = 0;
    ++row_;
  }
  void moveTo(int row, int column) {
    row_ = std::max(row, 0);
    // The column is clamped to width_, not width_ - 1, so a move past the edge lands at the start
    // of the next row. At width 80, moveTo(2, 81) clamps to 80 and ends at row 3, column 0.
    column_ = std::clamp(column, 0, width_);
    if (column_ == width_) newLine();
  }
  // Both ends are inclusive and the cursor stays put. Erasing counts as writing: on a row not
  // reached before it makes the grid taller.
  void erase(int first, int last, std::uint8_t attribute) {
    for (int column = first; column <= last; ++column) cell(column) = {' ', attribute};
  }
  void eraseToEnd(std::uint8_t attribute) { erase(column_, width_ - 1, attribute); }
  void eraseToCursor(std::uint8_t attribute) { erase(0, column_, attribute); }
  void eraseRow(std::uint8_t attribute) { erase(0, width_ - 1, attribute); }
  void clear() {
    cells_.clear();
    row_ = 0;
    column_ = 0;
  }

  int row() const { return row_; }
  int column() const { return column_; }
  // Divides without remainder, because cell() grows the vector by whole rows.
  int height() const { return static_cast<int>(cells_.size()) / width_; }
  const std::vector<ArtCell>& cells() const { return cells_; }

 private:
  // Grows the grid to the end of the cursor's row, filling skipped rows with default cells. At
  // width 7, row 2, column 3 needs 21 cells and gives index 17. The reference is good until the
  // next growth.
  ArtCell& cell(int column) {
    const auto needed = static_cast<std::size_t>((row_ + 1) * width_);
    if (cells_.size() < needed) cells_.resize(needed);
    return cells_[static_cast<std::size_t>(row_ * width_ + column)];
  }

  int width_;
  int row_ = 0;
  int column_ = 0;
  std::vector<ArtCell> cells_;
};

TEST(TextCanvas, ErasesMovesAndClearsLeaveThePictureAPlainGridWouldHave) {
  for (const int width : {1, 2, 7, 80, 300}) {
    for (unsigned seed = 0; seed < 60; ++seed) {
      // The widths leave different remainders modulo 131 (1, 2, 7, 80 and 38), so no two runs
      // share a seed, and a failing run can be repeated from its width and seed.
      std::mt19937 random(seed * 131 + static_cast<unsigned>(width));
      auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
      TextCanvas canvas(width);
      PlainGrid plain(width);
      std::string done;
      for (int step = 0; step < 400; ++step) {
        // Few attributes, so that an erase often repeats the blank already there.
        const auto attribute = static_cast<std::uint8_t>(std::vector<int>{0x07, 0x17, 0x4F, 0x80}[static_cast<std::size_t>(pick(4))]);
        switch (pick(10)) {
          case 0:
          case 1:
          case 2: {
            const auto glyph = static_cast<std::uint8_t>('A' + pick(26));
            canvas.put(glyph, attribute);
            plain.put(glyph, attribute);
            done += "p";
            break;
          }
          case 3: {
            const int row = pick(6);
            // Yields 0 to width + 1, which includes the column just past the edge and one beyond
            // it, so both the wrap and the clamp are exercised.
            const int column = pick(width + 2);
            canvas.moveTo(row, column);
            plain.moveTo(row, column);
            done += "m" + std::to_string(row) + "," + std::to_string(column);
            break;
          }
          case 4:
            canvas.eraseToEnd(attribute);
            plain.eraseToEnd(attribute);
            done += "K0";
            break;
          case 5:
            canvas.eraseToCursor(attribute);
            plain.eraseToCursor(attribute);
            done += "K1";
            break;
          case 6:
            canvas.eraseRow(attribute);
            plain.eraseRow(attribute);
            done += "K2";
            break;
          case 7:
            canvas.newLine();
            plain.newLine();
            done += "n";
            break;
          case 8:
            // A clear happens about once in forty steps, which leaves the picture time to grow
            // between clears.
            if (pick(4) == 0) {
              canvas.clear();
              plain.clear();
              done += "J";
            }
            break;
          default: {
            // Stays inside the row, so unlike case 3 this move cannot wrap.
            const int column = pick(width);
            canvas.moveTo(canvas.row(), column);
            plain.moveTo(plain.row(), column);
            done += "c" + std::to_string(column);
            break;
          }
        }
        done += ' ';
        // Comparing cursors after every step stops the run at the operation that parted them,
        // which is then the last one in done.
        ASSERT_EQ(canvas.row(), plain.row()) << done;
        ASSERT_EQ(canvas.column(), plain.column()) << done;
      }
      ArtImage image;
      canvas.moveInto(image);
      ASSERT_EQ(image.width, width);
      ASSERT_EQ(image.height, plain.height()) << "width " << width << ", seed " << seed << ": " << done;
      ASSERT_EQ(image.cells, plain.cells()) << "width " << width << ", seed " << seed << ": " << done;
    }
  }
}

}  // namespace
}  // namespace quarnel
