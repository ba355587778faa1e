// The 80 x 25 window of a picture that becomes a screen image.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "art/picture/art_image.h"
#include "core/screen_geometry.h"

namespace quarnel {

using WindowCells = std::array<std::uint8_t, kScreenBytes>;  // glyph, attribute, ...

struct WindowPlace {
  int row = 0;
  int column = 0;
};

struct WindowOptions {
  WindowPlace place;
  bool nulAsBlank = false;  // glyph 0 becomes a blank (it is a text element on a board)
};

// How the warnings of rows or columns left out end: they tell of the window
// chosen, not of anything lost inside it.
inline constexpr std::string_view kOutsideWindowEnding = " lie outside the window";

// The window's cells, glyph then attribute, row after row; cells outside the
// art are blanks in light grey on black. Adds a warning line to `warnings`
// for each way the window differs from the art: rows or columns left out,
// iCE bright backgrounds that will blink, cells holding glyph 0.
WindowCells cutWindow(const ArtImage& image, const WindowOptions& options, std::vector<std::string>& warnings);

}  // namespace quarnel
