// The PC's colour text screen as every part of the program counts it: 80
// columns by 25 rows, each cell a glyph byte and an attribute byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quarnel {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCells = kScreenColumns * kScreenRows;  // 2,000
inline constexpr int kScreenBytes = kScreenCells * 2;              // 4,000

// Where the glyph byte of the cell at `row`, `column` (from 0) lies among
// the screen's bytes, row after row; its attribute byte follows it.
constexpr std::size_t screenByteOffset(int row, int column) {
  return static_cast<std::size_t>((row * kScreenColumns + column) * 2);
}

// One character cell: a code page 437 glyph and a PC attribute byte (bits
// 0-3 foreground, 4-6 background, 7 blink or, in iCE colours, a bright
// background). Unset, a blank in light grey on black.
struct ScreenCell {
  std::uint8_t glyph = ' ';
  std::uint8_t attribute = 0x07;
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

// A glyph that draws nothing: only the cell's background shows.
constexpr bool isBlankGlyph(std::uint8_t glyph) { return glyph == ' ' || glyph == 0 || glyph == 255; }

}  // namespace quarnel
