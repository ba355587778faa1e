// The PC's colour text screen as every part of the program counts it: 80
// columns by 25 rows, each cell a glyph byte and an attribute byte.
#pragma once

namespace quarnel {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCells = kScreenColumns * kScreenRows;  // 2,000
inline constexpr int kScreenBytes = kScreenCells * 2;              // 4,000

}  // namespace quarnel
