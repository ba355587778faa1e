// The cursor of the text formats (ANSI, PCBoard, TundraDraw) on a grid
// that grows downward. Wrap is immediate: a glyph in the last column sends
// the cursor to the start of the next row at once.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "art/art_grid.h"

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

  // The glyphs from `at` (which holds one) on up to the first byte below
  // 32 (a control byte) or `end`, all in one attribute, a row's worth at a
  // time: where big files spend their time. Returns where the text goes on.
  const std::uint8_t* putGlyphs(const std::uint8_t* at, const std::uint8_t* end, std::uint8_t attribute) {
    for (;;) {
      // Locals only in the loops: a store through a cell's bytes may alias
      // any member, which would have them reloaded for every glyph.
      ArtCell* cell = &grid_.cell(row_, column_);
      const std::uint8_t* const start = at;
      const std::uint8_t* const rowEnd = at + std::min<std::ptrdiff_t>(end - at, width_ - column_);
      // A block at a time while the row and the text have room for one:
      // runs of glyphs between colour changes are short and of any length,
      // and a loop that stops at each byte's test would be wrong about
      // where they end at nearly every run. Then one by one to the row's
      // end.
      bool runEnded = false;
      while (!runEnded && rowEnd - at >= kBlock) {
        const int glyphs = putBlock(cell, at, attribute);
        at += glyphs;
        cell += glyphs;
        runEnded = glyphs < kBlock;
      }
      while (!runEnded && at < rowEnd && *at >= 0x20) {
        cell->glyph = *at++;
        cell->attribute = attribute;
        ++cell;
      }
      column_ += static_cast<int>(at - start);
      if (column_ < width_) return at;  // a control byte next, or the end
      newLine();
      if (at == end || *at < 0x20) return at;
    }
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
  static constexpr int kBlock = 16;  // cells
  static_assert(sizeof(ArtCell) == 2 && offsetof(ArtCell, glyph) == 0, "a cell is its glyph byte, then its attribute");
  static_assert(std::is_trivially_copyable_v<ArtCell>);
  static constexpr std::size_t kBlockBytes = kBlock * sizeof(ArtCell);
  using BlockBytes = std::array<std::uint8_t, kBlockBytes>;
  using BlockWords = std::array<std::uint64_t, kBlockBytes / sizeof(std::uint64_t)>;

  // How many of the eight bytes from `at` on come before the first control
  // byte, times 8 (64 when there is none): all eight tested at once.
  static int bitsBeforeControl(const std::uint8_t* at) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, at, sizeof bytes);
    // Bit 7 set in each byte below 32; the first such byte is always
    // right (a byte after it may be marked by the borrow as well).
    constexpr std::uint64_t kEveryByte = 0x0101010101010101;
    const std::uint64_t controls = (bytes - 0x20 * kEveryByte) & ~bytes & (0x80 * kEveryByte);
    return std::endian::native == std::endian::little ? std::countr_zero(controls) : std::countl_zero(controls);
  }

  // The bytes from `at` on that come before the first control byte, at
  // most kBlock of them, become the first cells from `cells` on; the other
  // cells of the block keep what they hold. Returns how many it put. The
  // whole block is read and written in a few wide steps, without a branch
  // for each cell.
  static int putBlock(ArtCell* cells, const std::uint8_t* at, std::uint8_t attribute) {
    // Both halves tested, whatever the first holds: a choice between them
    // would be a guess as hard as the one the block avoids.
    const int first = bitsBeforeControl(at);
    const int second = bitsBeforeControl(at + 8);
    const int glyphs = first < 64 ? first / 8 : 8 + second / 8;
    // Each cell as a 16-bit word: which of its bytes comes first in memory
    // depends on the machine.
    constexpr int kGlyphShift = std::endian::native == std::endian::little ? 0 : 8;
    const auto attributeBits = static_cast<std::uint16_t>(attribute << (8 - kGlyphShift));
    std::array<std::uint16_t, kBlock> fresh;
    for (std::size_t i = 0; i < fresh.size(); ++i)
      fresh[i] = static_cast<std::uint16_t>((at[i] << kGlyphShift) | attributeBits);
    BlockWords put;
    BlockWords old;
    BlockWords keep;
    std::memcpy(put.data(), fresh.data(), sizeof put);
    std::memcpy(old.data(), cells, sizeof old);
    std::memcpy(keep.data(), kKeptBytes[static_cast<std::size_t>(glyphs)].data(), sizeof keep);
    for (std::size_t i = 0; i < old.size(); ++i) old[i] = (old[i] & keep[i]) | (put[i] & ~keep[i]);
    // A cell is trivially copied, though not trivially made: its bytes may
    // be written whole.
    std::memcpy(static_cast<void*>(cells), old.data(), sizeof old);
    return glyphs;
  }

  // For each count of glyphs put, the bytes of a block's cells that keep
  // what they hold: all set in the cells after the glyphs.
  static constexpr std::array<BlockBytes, kBlock + 1> kKeptBytes = [] {
    std::array<BlockBytes, kBlock + 1> kept{};
    for (std::size_t glyphs = 0; glyphs < kept.size(); ++glyphs)
      for (std::size_t byte = glyphs * sizeof(ArtCell); byte < kBlockBytes; ++byte) kept[glyphs][byte] = 0xFF;
    return kept;
  }();

  ArtGrid grid_;
  int width_;
  std::int64_t row_ = 0;
  int column_ = 0;
};

}  // namespace quarnel
