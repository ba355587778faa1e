// The exporter: each format's content, then the SAUCE record after it.
#include "art/formats/export_file.h"

#include <algorithm>
#include <cstddef>

#include "art/formats/format_table.h"
#include "core/counted.h"

namespace quarnel {
namespace {

// A BIN's SAUCE gives its width in pairs of columns, in one byte.
constexpr int kWidestBin = 255 * 2;

// BIN holds only even widths: an odd one gets a blank column at the right.
ArtImage evenWidth(const ArtImage& image, std::vector<std::string>& warnings) {
  if (image.width > kWidestBin)
    throw ArtError("the art is " + std::to_string(image.width) + " columns wide; a BIN's SAUCE gives " +
                   std::to_string(kWidestBin) + " at most (--to xb or ans holds it)");
  if (image.width % 2 == 0) return image;
  ArtImage even;
  even.width = image.width + 1;
  even.height = image.height;
  even.iceColours = image.iceColours;
  for (int row = 0; row < image.height; ++row) {
    const auto start = image.cells.begin() + static_cast<std::ptrdiff_t>(row) * image.width;
    even.cells.insert(even.cells.end(), start, start + image.width);
    even.cells.emplace_back();
  }
  warnings.push_back("a BIN holds only even widths: the " + std::to_string(image.width) +
                     " columns get a blank column at the right");
  return even;
}

}  // namespace

std::string exportFile(const ArtImage& image, ArtFormat format, const ExportOptions& options,
                       std::vector<std::string>& warnings) {
  const FormatWriter write = formatWriter(format);
  if (write == nullptr) throw ArtError("cannot write " + std::string(formatName(format)) + " files");
  if (!options.iceColours) {
    const auto blinking = std::count_if(image.cells.begin(), image.cells.end(),
                                        [](const ArtCell& cell) { return (cell.attribute & 0x80) != 0; });
    if (blinking > 0)
      warnings.push_back(counted(blinking, "cell has", "cells have") +
                         " bit 7 set, written as blinking (--ice writes bright backgrounds instead)");
  }
  const ArtImage written = format == ArtFormat::bin ? evenWidth(image, warnings) : image;
  const std::string content = write(written, options, warnings);
  return content +
         sauceTrailer(exportSauce(options, format, content.size(), written.width, written.height, warnings));
}

}  // namespace quarnel
