// The ANSI writer: glyphs as they are, colour changes as SGR sequences.
#include "art/formats/write_ansi.h"

#include <array>

#include "screen/cp437.h"
#include "screen/pc_colours.h"
#include "core/counted.h"

namespace quarnel {
namespace {

struct StandIn {
  std::uint8_t glyph;
  std::uint8_t standIn;
};
// Each glyph is replaced by the one that looks most like it.
constexpr std::array<StandIn, 5> kStandIns{{
    {9, 'o'},  // white circle: small letter o
    {10, 8},   // inverse circle: inverse bullet
    {13, 14},  // eighth note: beamed notes
    {26, 16},  // right arrow: right-pointing triangle
    {27, 17},  // left arrow: left-pointing triangle
}};

constexpr std::uint8_t kResetAttribute = 0x07;
constexpr std::uint8_t kBright = 0x08;
constexpr std::uint8_t kBlink = 0x80;

// The SGR sequence that takes the reader from attribute `from` to `to`.
// Bold and blink have no "off" that every reader knows, so losing either
// starts again from a reset.
std::string colourChange(std::uint8_t from, std::uint8_t to) {
  std::string codes;
  auto add = [&codes](int code) {
    if (!codes.empty()) codes += ';';
    codes += std::to_string(code);
  };
  if (((from & kBright) && !(to & kBright)) || ((from & kBlink) && !(to & kBlink))) {
    add(0);
    from = kResetAttribute;
  }
  if ((to & kBright) && !(from & kBright)) add(1);
  if ((to & kBlink) && !(from & kBlink)) add(5);
  if ((to & 0x07) != (from & 0x07)) add(30 + ansiColourNumber(to));
  if ((to & 0x70) != (from & 0x70)) add(40 + ansiColourNumber(to >> 4));
  return "\x1b[" + codes + "m";
}

}  // namespace

std::optional<std::uint8_t> ansiStandIn(std::uint8_t glyph) {
  for (const StandIn& entry : kStandIns) {
    if (entry.glyph == glyph) return entry.standIn;
  }
  return std::nullopt;
}

std::string ansiArt(const ArtImage& image, std::vector<std::string>& warnings) {
  std::array<int, 256> replaced{};  // cells of each glyph written as its stand-in
  std::string out;
  out.reserve(image.cells.size() * 2);
  std::uint8_t attribute = kResetAttribute;
  for (const ArtCell& cell : image.cells) {
    std::uint8_t glyph = cell.glyph;
    const std::uint8_t cellAttribute = cell.attribute;
    if (cellAttribute != attribute) {
      out += colourChange(attribute, cellAttribute);
      attribute = cellAttribute;
    }
    if (const std::optional<std::uint8_t> standIn = ansiStandIn(glyph)) {
      ++replaced[glyph];
      glyph = *standIn;
    }
    out += static_cast<char>(glyph);
  }
  // Leaves a terminal that shows the file in its usual colours.
  if (attribute != kResetAttribute) out += "\x1b[0m";

  for (const StandIn& entry : kStandIns) {
    const int count = replaced[entry.glyph];
    if (count == 0) continue;
    warnings.push_back("glyph " + std::to_string(entry.glyph) + " (" + std::string(cp437::glyphUtf8(entry.glyph)) +
                       ") cannot be carried by ANSI: written as glyph " + std::to_string(entry.standIn) + " (" +
                       std::string(cp437::glyphUtf8(entry.standIn)) + ") in " + counted(count, "cell", "cells"));
  }
  return out;
}

}  // namespace quarnel
