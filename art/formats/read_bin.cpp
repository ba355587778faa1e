// The raw formats: BIN, glyph and attribute pairs row after row with no
// header, and the screen image, a 7-byte header and the screen's bytes.
#include <cstddef>
#include <string>

#include "art/formats/bin_width.h"
#include "art/formats/readers.h"
#include "files/screen_image.h"
#include "screen/text_screen.h"

namespace quarnel {
namespace {

BinWidth binWidth(const SauceSplit& file, std::span<const std::uint8_t> data, const ReadOptions& options) {
  if (options.width) return {*options.width, ""};
  if (file.sauce && file.sauce->dataType == kSauceBinaryText && file.sauce->fileType > 0)
    return {file.sauce->fileType * 2, ""};
  return guessBinWidth(data);
}

}  // namespace

void placeRawCells(ArtImage& image, std::span<const std::uint8_t> data, int width) {
  checkArtDimensions(width, 0);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 2;
  const std::size_t rows = (data.size() + rowBytes - 1) / rowBytes;
  checkArtDimensions(width, static_cast<std::int64_t>(rows));
  image.width = width;
  image.height = static_cast<int>(rows);
  image.cells.assign(rows * static_cast<std::size_t>(width), ArtCell{});
  for (std::size_t cell = 0; cell < data.size() / 2; ++cell) image.cells[cell] = {data[2 * cell], data[2 * cell + 1]};
  if (data.size() % 2 != 0) image.cells[data.size() / 2].glyph = data.back();
}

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
  placeRawCells(image, data, width);
  if (data.size() % (static_cast<std::size_t>(width) * 2) != 0)
    image.warnings.push_back("the file ends part way through a row of " + std::to_string(width) +
                             " columns; the rest of the row is blank (is the width right? --width sets it)");
  return image;
}

ArtFile readScreenImage(std::span<const std::uint8_t> file) {
  if (file.size() < static_cast<std::size_t>(kScreenImageHeaderBytes))
    throw ArtError("the file is " + std::to_string(file.size()) + " bytes, shorter than the " +
                   std::to_string(kScreenImageHeaderBytes) + "-byte header of a screen image");
  std::uint8_t headerBytes[kScreenImageHeaderBytes];
  for (int i = 0; i < kScreenImageHeaderBytes; ++i) headerBytes[i] = file[static_cast<std::size_t>(i)];
  const ScreenImageHeader header = decodeScreenImageHeader(headerBytes);
  const ScreenImagePlacement place = placeScreenImageData(header);

  // The screen as the loader leaves it: blanks in light grey on black, the
  // data bytes that fall inside it on top.
  TextScreen screen;
  const auto data = file.subspan(static_cast<std::size_t>(kScreenImageHeaderBytes));
  const std::size_t present = data.size();
  for (std::int64_t i = 0; i < place.landing; ++i) {
    const auto from = static_cast<std::size_t>(place.before + i);
    if (from >= present) break;
    screen.bytes()[static_cast<std::size_t>(place.landAt + i)] = data[from];
  }

  ArtFile image;
  image.format = ArtFormat::bsv;
  image.width = kScreenColumns;
  image.height = kScreenRows;
  image.cells.resize(static_cast<std::size_t>(kScreenCells));
  for (std::size_t cell = 0; cell < image.cells.size(); ++cell)
    image.cells[cell] = {screen.bytes()[2 * cell], screen.bytes()[2 * cell + 1]};
  if (present < header.dataLength)
    image.warnings.push_back("the file ends " + std::to_string(header.dataLength - present) +
                             " bytes short of the length its header gives");
  if (place.before + place.after > 0)
    image.warnings.push_back(std::to_string(place.before + place.after) +
                             " data bytes fall outside the text screen and are left out");
  return image;
}

}  // namespace quarnel
