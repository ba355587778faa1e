// Guessing a BIN's width by how alike neighbouring rows are.
#include "art/formats/bin_width.h"

#include <cstddef>

#include "core/screen_geometry.h"

namespace quarnel {
namespace {

constexpr int kNarrow = 80;
constexpr int kWide = 160;

bool fillsWholeRows(std::span<const std::uint8_t> data, int columns) {
  const std::size_t rowBytes = static_cast<std::size_t>(columns) * 2;
  return !data.empty() && data.size() % rowBytes == 0;
}

// How alike each row is to the one below it, read `columns` wide: the share
// of glyph and attribute bytes equal to those one row down.
double rowAgreement(std::span<const std::uint8_t> data, int columns) {
  const std::size_t rowBytes = static_cast<std::size_t>(columns) * 2;
  if (data.size() <= rowBytes) return 0;
  std::size_t equal = 0;
  for (std::size_t at = 0; at + rowBytes < data.size(); ++at) equal += data[at] == data[at + rowBytes] ? 1 : 0;
  return static_cast<double>(equal) / static_cast<double>(data.size() - rowBytes);
}

}  // namespace

BinWidth guessBinWidth(std::span<const std::uint8_t> data) {
  if (data.size() == static_cast<std::size_t>(kScreenBytes)) return {kNarrow, ""};
  const bool narrowFits = fillsWholeRows(data, kNarrow);
  const bool wideFits = fillsWholeRows(data, kWide);
  if (!narrowFits) return {kWide, ""};
  const std::string unsure = "no SAUCE record gives the width: read at ";
  if (!wideFits)
    return {kNarrow, unsure + "80 columns, the width of 80 and 160 that fills whole rows (--width sets another)"};
  // A tie keeps the customary width.
  const int columns = rowAgreement(data, kNarrow) > rowAgreement(data, kWide) ? kNarrow : kWide;
  return {columns, unsure + std::to_string(columns) +
                       " columns, under which the rows agree best with their neighbours (--width sets another)"};
}

}  // namespace quarnel
