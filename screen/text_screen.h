// The 80 x 25 colour text screen as the program holds it: 4,000 bytes, a
// glyph code and an attribute byte for each cell, row after row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/screen_geometry.h"

namespace quarnel {

// Attribute byte: bits 0-3 foreground, bits 4-6 background, bit 7 blinking.
inline constexpr std::uint8_t kLightGreyOnBlack = 0x07;
inline constexpr std::uint8_t kBlackOnLightGrey = 0x70;

class TextScreen {
 public:
  TextScreen() {
    for (int cell = 0; cell < kScreenCells; ++cell) setCell(cell, 32, kLightGreyOnBlack);
  }

  // Direct access by offset 0-3999: even offsets hold glyphs, odd ones attributes.
  std::uint8_t at(int offset) const { return bytes_[static_cast<std::size_t>(offset)]; }
  void set(int offset, std::uint8_t value) { bytes_[static_cast<std::size_t>(offset)] = value; }

  // Cells numbered row by row from 0: cell = y * 80 + x.
  std::uint8_t glyph(int cell) const { return at(cell * 2); }
  std::uint8_t attribute(int cell) const { return at(cell * 2 + 1); }
  void setCell(int cell, std::uint8_t glyph, std::uint8_t attribute) {
    set(cell * 2, glyph);
    set(cell * 2 + 1, attribute);
  }
  static constexpr int cellAt(int x, int y) { return y * kScreenColumns + x; }

  std::span<std::uint8_t, kScreenBytes> bytes() { return bytes_; }
  std::span<const std::uint8_t, kScreenBytes> bytes() const { return bytes_; }

  friend bool operator==(const TextScreen&, const TextScreen&) = default;

 private:
  std::array<std::uint8_t, kScreenBytes> bytes_{};
};

}  // namespace quarnel
