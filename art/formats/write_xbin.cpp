// The XBin writer. The compression picks, at each cell, the run that stores
// the cells ahead for the fewest bytes, and otherwise gathers raw pairs.
#include "art/formats/write_xbin.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/byte_string.h"

namespace quarnel {
namespace {

constexpr int kMaxRun = 64;
constexpr std::uint8_t kRawRun = 0x00;
constexpr std::uint8_t kGlyphRun = 0x40;      // one glyph, then an attribute for each cell
constexpr std::uint8_t kAttributeRun = 0x80;  // one attribute, then a glyph for each cell
constexpr std::uint8_t kPairRun = 0xC0;       // one pair for every cell
constexpr std::uint8_t kFontHeight = 16;
constexpr std::uint8_t kCompressedFlag = 0x04;
constexpr std::uint8_t kNonBlinkFlag = 0x08;
constexpr int kLargestSize = 0xFFFF;  // the header's width and height are 16 bits

// How many cells from `at` on (at most a run's worth) share what `same` compares.
template <typename Same>
int sameCells(const std::uint8_t* pairs, int at, int columns, Same same) {
  const int end = std::min(columns, at + kMaxRun);
  int next = at + 1;
  while (next < end && same(pairs + 2 * at, pairs + 2 * next)) ++next;
  return next - at;
}

}  // namespace

std::string compressXBinRow(const std::uint8_t* pairs, int columns) {
  std::string out;
  std::size_t rawCount = 0;  // where the open raw run's count byte is
  int rawCells = 0;
  auto closeRaw = [&] {
    if (rawCells > 0) out[rawCount] = static_cast<char>(kRawRun | (rawCells - 1));
    rawCells = 0;
  };
  int at = 0;
  while (at < columns) {
    const int samePairs = sameCells(pairs, at, columns, [](const std::uint8_t* a, const std::uint8_t* b) {
      return a[0] == b[0] && a[1] == b[1];
    });
    const int sameGlyphs = sameCells(pairs, at, columns, [](const std::uint8_t* a, const std::uint8_t* b) {
      return a[0] == b[0];
    });
    const int sameAttributes = sameCells(pairs, at, columns, [](const std::uint8_t* a, const std::uint8_t* b) {
      return a[1] == b[1];
    });
    // Two equal pairs cost 3 bytes as a run against 4 more raw bytes; a glyph
    // or attribute run pays off from three cells on. The run that covers the
    // most cells wins.
    const std::uint8_t* first = pairs + 2 * at;
    const int longest = std::max(sameGlyphs, sameAttributes);
    if (samePairs >= 2 && (samePairs == longest || longest < 3)) {
      closeRaw();
      out += static_cast<char>(kPairRun | (samePairs - 1));
      out += static_cast<char>(first[0]);
      out += static_cast<char>(first[1]);
      at += samePairs;
      continue;
    }
    if (longest >= 3) {
      closeRaw();
      const bool glyphRun = sameGlyphs >= sameAttributes;
      out += static_cast<char>((glyphRun ? kGlyphRun : kAttributeRun) | (longest - 1));
      out += static_cast<char>(first[glyphRun ? 0 : 1]);
      for (int i = 0; i < longest; ++i) out += static_cast<char>(first[2 * i + (glyphRun ? 1 : 0)]);
      at += longest;
      continue;
    }
    if (rawCells == kMaxRun) closeRaw();
    if (rawCells == 0) {
      rawCount = out.size();
      out += '\0';
    }
    out += static_cast<char>(pairs[2 * at]);
    out += static_cast<char>(pairs[2 * at + 1]);
    ++rawCells;
    ++at;
  }
  closeRaw();
  return out;
}

std::string xbinFile(const ArtImage& image, bool iceColours) {
  if (image.height > kLargestSize)
    throw ArtError("the art is " + std::to_string(image.height) + " rows high; an XBin holds " +
                   std::to_string(kLargestSize) + " at most");
  std::string out = "XBIN\x1A";
  appendWord(out, image.width);
  appendWord(out, image.height);
  out += static_cast<char>(kFontHeight);
  out += static_cast<char>(kCompressedFlag | (iceColours ? kNonBlinkFlag : 0));
  const auto width = static_cast<std::size_t>(image.width);
  std::vector<std::uint8_t> pairs(width * 2);
  for (std::size_t start = 0; start < image.cells.size(); start += width) {
    for (std::size_t column = 0; column < width; ++column) {
      pairs[2 * column] = image.cells[start + column].glyph;
      pairs[2 * column + 1] = image.cells[start + column].attribute;
    }
    out += compressXBinRow(pairs.data(), image.width);
  }
  return out;
}

}  // namespace quarnel
