// BIN: glyph and attribute pairs row after row, with no header.
#include <cstddef>
#include <string>

#include "art/formats/bin_width.h"
#include "art/formats/format_readers.h"
#include "core/screen_geometry.h"

namespace quarnel {
namespace {

BinWidth binWidth(const SauceSplit& file, std::span<const std::uint8_t> data, const ReadOptions& options) {
  if (options.width) return {*options.width, ""};
  if (file.sauce && file.sauce->dataType == kSauceBinaryText && file.sauce->fileType > 0)
    return {file.sauce->fileType * 2, ""};
  return guessBinWidth(data);
}

}  // namespace

ArtFile readBin(std::span<const std::uint8_t> file, const ReadOptions& options) {
  const SauceSplit split = splitSauce(file);
  std::span<const std::uint8_t> data = split.content;
  // An end-of-file byte taken for SAUCE's may have been a cell's attribute
  // when the record follows the cells directly: pairs come whole.
  if (data.size() % 2 != 0 && data.size() < file.size() && file[data.size()] == kEndOfFileByte)
    data = file.first(data.size() + 1);

  ArtFile image;
  image.format = ArtFormat::bin;
  image.sauce = split.sauce;
  image.iceColours = split.sauce && split.sauce->iceColours();
  const BinWidth chosen = binWidth(split, data, options);
  const int width = chosen.columns;
  if (!chosen.warning.empty()) image.warnings.push_back(chosen.warning);
  placeCellPairs(image, data, width);
  if (data.size() % (static_cast<std::size_t>(width) * 2) != 0)
    image.warnings.push_back("the file ends part way through a row of " + std::to_string(width) +
                             " columns; the rest of the row is blank (is the width right? --width sets it)");
  return image;
}

}  // namespace quarnel
