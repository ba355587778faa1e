// Building the benchmark screens; the typical one is read from the examples.
#include "bench/bench_screens.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

namespace quarnel::bench {
namespace {

// An image file is these 7 header bytes followed by the screen's own bytes; typicalScreen skips
// them and writeScreenImage puts them first, so both rely on the same count.
constexpr int kImageHeaderBytes = 7;
constexpr unsigned char kFullScreenHeader[kImageHeaderBytes] = {0xFD, 0x00, 0xB8, 0x00, 0x00, 0xA0, 0x0F};

}  // namespace

TextScreen blankScreen() { return TextScreen{}; }

TextScreen noisyScreen() {
  // A fixed seed, so every run measures the same picture.
  std::mt19937 random(20261222);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same picture every run
  std::uniform_int_distribution<int> byte(0, 255);
  TextScreen screen;
  // Outside the 0 to 255 that can be drawn, so the first cell's attribute is never rejected.
  int previousAttribute = -1;
  for (int cell = 0; cell < kScreenCells; ++cell) {
    // Drawn again until it differs from the cell before, also across the end of a row, so
    // drawingFloor has to count a colour change at every cell. The attribute is drawn before the
    // glyph, and swapping the two would give another picture from the same seed.
    int attribute = byte(random);
    while (attribute == previousAttribute) attribute = byte(random);
    screen.setCell(cell, static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(attribute));
    previousAttribute = attribute;
  }
  return screen;
}

TextScreen typicalScreen() {
  const std::string path = std::string(QUARNEL_SOURCE_DIR) + "/examples/cave.bsv";
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A file that cannot be opened leaves `bytes` empty, so this one test catches a missing file as
  // well as a short one. Bytes beyond the screen are ignored.
  if (bytes.size() < static_cast<std::size_t>(kImageHeaderBytes + kScreenBytes)) {
    std::fprintf(stderr, "cannot read the typical screen from %s\n", path.c_str());
    std::exit(1);
  }
  TextScreen screen;
  for (int offset = 0; offset < kScreenBytes; ++offset)
    screen.set(offset, static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(kImageHeaderBytes + offset)]));
  return screen;
}

std::vector<NamedScreen> benchScreens() {
  return {{"blank", blankScreen()}, {"noisy", noisyScreen()}, {"typical", typicalScreen()}};
}

void writeScreenImage(const std::string& path, const TextScreen& screen) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(kFullScreenHeader), kImageHeaderBytes);
  out.write(reinterpret_cast<const char*>(screen.bytes().data()), kScreenBytes);
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

}  // namespace quarnel::bench
