// The tile of every cell, built from the glyph table.
#include "board/glyph_table.h"

#include "board/glyph_rows.h"

namespace quarnel {
namespace {

using glyph_rows::GlyphEntry;
using glyph_rows::GlyphRule;
using glyph_rows::kGlyphTable;
using glyph_rows::kShadeAttribute;
using glyph_rows::kShadeElement;
using glyph_rows::textElementCode;

// Glyphs without a row are text elements, which carry the glyph as their
// colour byte; every other glyph has exactly one row. Built attribute by
// attribute, text elements first, so that the compile-time work stays
// within what compilers allow.
constexpr std::array<Tile, kCellWords> buildCellTiles() {
  static_assert(cellWord(1, 0) == 1 && cellWord(0, 1) == 256, "a cell word is the glyph plus 256 times the attribute");
  std::array<Tile, kCellWords> tiles{};
  Tile* const all = tiles.data();  // plain pointers: the work is done by the compiler, and steps count
  for (int attribute = 0; attribute < 256; ++attribute) {
    Tile* const sameAttribute = all + attribute * 256;
    const std::uint8_t text = textElementCode(attribute);
    for (int glyph = 0; glyph < 256; ++glyph) sameAttribute[glyph] = Tile{text, static_cast<std::uint8_t>(glyph)};
  }
  for (const GlyphEntry& row : kGlyphTable) {
    for (int attribute = 0; attribute < 256; ++attribute) {
      const auto a = static_cast<std::uint8_t>(attribute);
      Tile& tile = all[attribute * 256 + row.glyph];
      switch (row.rule) {
        case GlyphRule::textOnColouredBackground:
          if (attribute <= 15) tile = Tile{row.element, a};
          break;
        case GlyphRule::element20OnAttribute0x20:
          tile = Tile{attribute == kShadeAttribute ? kShadeElement : row.element, a};
          break;
        case GlyphRule::plain:
          tile = Tile{row.element, a};
          break;
      }
    }
  }
  return tiles;
}

}  // namespace

namespace glyph_lookup {
constexpr std::array<Tile, kCellWords> kCellTiles = buildCellTiles();
}  // namespace glyph_lookup

}  // namespace quarnel
