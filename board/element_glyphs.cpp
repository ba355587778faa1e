// The choice of a cell for each tile, read off the glyph table's rows.
#include "board/element_glyphs.h"

namespace quarnel {

const std::array<ElementGlyphs, 256>& elementGlyphs() {
  static const std::array<ElementGlyphs, 256> table = [] {
    std::array<ElementGlyphs, 256> built{};
    for (const GlyphRow& row : kGlyphTable) {
      ElementGlyphs& entry = built[row.element];
      entry.glyphs[static_cast<std::size_t>(entry.count++)] = row.glyph;
      // The light shade gives a second element on one attribute.
      if (row.rule == GlyphRule::element20OnAttribute0x20) {
        ElementGlyphs& shade = built[kShadeElement];
        shade.glyphs[static_cast<std::size_t>(shade.count++)] = row.glyph;
      }
    }
    return built;
  }();
  return table;
}

std::optional<ScreenCell> cellMaking(Tile tile) {
  const ElementGlyphs& candidates = elementGlyphs()[tile.element];
  for (int at = 0; at < candidates.count; ++at) {
    const std::uint8_t glyph = candidates.glyphs[static_cast<std::size_t>(at)];
    if (cellTile(glyph, tile.colour) == tile) return ScreenCell{glyph, tile.colour};
  }
  // A text element carries its glyph as its colour; the backgrounds are
  // tried from black up, so that black comes before the light grey coded
  // like it.
  for (int background = 0; background < 16; ++background) {
    const auto attribute = static_cast<std::uint8_t>(background << 4 | kTextForeground);
    if (cellTile(tile.colour, attribute) == tile) return ScreenCell{tile.colour, attribute};
  }
  return std::nullopt;
}

}  // namespace quarnel
