// Helpers for the tests of quarnel-art as a program: running it, random
// windows of cells, and the files made of them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "art/formats/write_ansi.h"
#include "art/picture/window.h"
#include "support/run_process.h"

namespace quarnel::testing {

// Runs the built quarnel-art in `directory` with no standard input.
inline ProcessResult runArt(const std::vector<std::string>& arguments, const std::filesystem::path& directory) {
  return runProcess(QUARNEL_ART_BINARY, arguments, "", directory);
}

// A window of random glyphs and attributes; `ansiSafe` leaves out the
// glyphs ANSI cannot carry.
inline WindowCells randomCells(unsigned seed, bool ansiSafe = false) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  WindowCells cells{};
  for (std::size_t at = 0; at < cells.size(); at += 2) {
    std::uint8_t glyph = static_cast<std::uint8_t>(byte(random));
    while (ansiSafe && ansiStandIn(glyph)) glyph = static_cast<std::uint8_t>(byte(random));
    cells[at] = glyph;
    cells[at + 1] = static_cast<std::uint8_t>(byte(random));
  }
  // Runs of equal cells, glyphs and attributes, as real pictures have them.
  for (std::size_t at = 0; at + 40 < cells.size(); at += 400) {
    for (std::size_t i = 2; i < 40; i += 2) cells[at + i] = cells[at];
    for (std::size_t i = 3; i < 40; i += 2) cells[at + 100 + i] = cells[at + 101];
    for (std::size_t i = 2; i < 40; i += 2) {
      cells[at + 200 + i] = cells[at + 200];
      cells[at + 201 + i] = cells[at + 201];
    }
  }
  return cells;
}

inline std::string cellBytes(const WindowCells& cells) { return {cells.begin(), cells.end()}; }

// A picture of `width` x `height` cells of varied glyphs and colours, none
// of them a glyph ANSI cannot carry; bit 7 set in some only with
// `brightBackgrounds`.
inline ArtImage variedPicture(int width, int height, bool brightBackgrounds = false) {
  ArtImage image;
  image.width = width;
  image.height = height;
  for (int at = 0; at < width * height; ++at) {
    auto glyph = static_cast<std::uint8_t>(33 + (at * 11) % 220);
    if (ansiStandIn(glyph)) glyph = '#';
    const int attribute = (at * 37) % (brightBackgrounds ? 256 : 128);
    image.cells.push_back({glyph, static_cast<std::uint8_t>(attribute)});
  }
  return image;
}

// The window's cells as a picture of their own, 80 x 25.
inline ArtImage windowImage(const WindowCells& cells) {
  ArtImage image;
  image.width = kScreenColumns;
  image.height = kScreenRows;
  for (std::size_t at = 0; at < cells.size(); at += 2) image.cells.push_back({cells[at], cells[at + 1]});
  return image;
}

}  // namespace quarnel::testing
