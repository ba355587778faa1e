// The way back from a tile to a cell that makes it: for each element code,
// the glyphs of the glyph table that give it, in the table's order, and the
// backgrounds a text element tells. Built from the glyph table, so that the
// two can never disagree.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "board/glyph_table.h"
#include "board/tile.h"
#include "core/screen_geometry.h"

namespace quarnel {

// The glyphs whose rows give one element code, in the table's order.
struct ElementGlyphs {
  std::array<std::uint8_t, kGlyphTableRows> glyphs{};
  int count = 0;
};

// For every element code (0-255) the glyphs that can make it; empty for
// the codes no row gives (text elements come from glyphs outside the table).
const std::array<ElementGlyphs, 256>& elementGlyphs();

// A text element does not keep its foreground; a cell drawn for one gets
// this one, which shows on every background.
inline constexpr std::uint8_t kTextForeground = 0x0F;

// The first cell that the scan turns into `tile` again: a glyph of the
// table in the tile's colour, or, for a text element, its glyph on the
// first background its code gives. A blank is chosen only where the colour
// keeps it an empty tile. None when no cell makes the tile.
std::optional<ScreenCell> cellMaking(Tile tile);

}  // namespace quarnel
