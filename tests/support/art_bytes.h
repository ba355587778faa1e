// Helpers for the art tests: files written as strings, read as pictures.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "art/formats/format_table.h"

namespace quarnel::test {

inline std::span<const std::uint8_t> artBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline ArtFile readArtText(std::string_view file, ArtFormat format, const ReadOptions& options = {}) {
  return readArt(artBytes(file), format, options);
}

// The glyphs of one row, as text.
inline std::string rowGlyphs(const ArtFile& image, int row) {
  std::string glyphs;
  for (int column = 0; column < image.width; ++column) glyphs += static_cast<char>(image.at(row, column).glyph);
  return glyphs;
}

// A SAUCE record (with its end-of-file byte) for the given kind and width.
inline std::string sauceFor(std::uint8_t dataType, std::uint8_t fileType, std::uint16_t tInfo1,
                            std::uint8_t flags = 0) {
  Sauce sauce;
  sauce.dataType = dataType;
  sauce.fileType = fileType;
  sauce.tInfo[0] = tInfo1;
  sauce.flags = flags;
  return sauceTrailer(sauce);
}

// The PC's 16 colours in 6-bit levels, R, G, B each, as editors store them.
inline std::string standardSixBitPalette() {
  const int levels[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
                             {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                             {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  std::string bytes;
  for (const auto& colour : levels)
    for (const int level : colour) bytes += static_cast<char>(level);
  return bytes;
}

}  // namespace quarnel::test
