// Fuzzes the writers with any window of cells: each exported file reads back
// as the same cells, ANSI with its stand-ins in place of the four glyphs it
// cannot carry. The first byte picks iCE colours; the rest, repeated to fill
// the window, are the cells, so runs of every length show up.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "art/formats/write_ansi.h"
#include "art/formats/export_file.h"
#include "art/formats/format_table.h"
#include "art/picture/window.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarnel;
  fuzz::FuzzInput input(data, size);
  ExportOptions options;
  options.iceColours = input.flag();
  const std::string pattern = input.rest();
  if (pattern.empty()) return 0;
  WindowCells cells{};
  for (std::size_t at = 0; at < cells.size(); ++at) cells[at] = static_cast<std::uint8_t>(pattern[at % pattern.size()]);

  WindowCells carried = cells;
  for (std::size_t at = 0; at < carried.size(); at += 2)
    if (const auto standIn = ansiStandIn(carried[at])) carried[at] = *standIn;

  for (const ArtFormat format : {ArtFormat::bin, ArtFormat::xbin, ArtFormat::ansi}) {
    std::vector<std::string> warnings;
    const std::string file = exportFile(cells, format, options, warnings);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    ArtFile image;
    try {
      image = readArt(bytes, format, {});
    } catch (const ArtError& error) {
      fuzz::fail(std::string("an exported file does not read back: ") + error.what());
    }
    std::vector<std::string> windowWarnings;
    if (cutWindow(image, {}, windowWarnings) != (format == ArtFormat::ansi ? carried : cells))
      fuzz::fail("an exported file reads back as other cells");
    if (image.width != kScreenColumns) fuzz::fail("an exported file reads back with another width");
    if (format != ArtFormat::bin && image.iceColours != options.iceColours)
      fuzz::fail("an exported file loses its iCE colours");
  }
  return 0;
}
