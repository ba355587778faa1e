// Fuzzes the writers with any picture of cells: each exported file reads
// back as the same cells at the same size, ANSI with its stand-ins in place
// of the glyphs it cannot carry, BIN with a blank column that makes an odd
// width even. The first byte picks iCE colours, the next two the width and
// height; the rest, repeated to fill the picture, are the cells, so runs of
// every length show up.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "art/formats/export_file.h"
#include "art/formats/format_table.h"
#include "art/formats/write_ansi.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarnel;
  fuzz::FuzzInput input(data, size);
  ExportOptions options;
  options.iceColours = input.flag();
  ArtImage picture;
  picture.width = 1 + static_cast<int>(input.choose(200));
  picture.height = 1 + static_cast<int>(input.choose(60));
  const std::string pattern = input.rest();
  if (pattern.empty()) return 0;
  picture.cells.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
  for (std::size_t at = 0; at < picture.cells.size(); ++at)
    picture.cells[at] = {static_cast<std::uint8_t>(pattern[(2 * at) % pattern.size()]),
                         static_cast<std::uint8_t>(pattern[(2 * at + 1) % pattern.size()])};

  for (const ArtFormat format : {ArtFormat::bin, ArtFormat::xbin, ArtFormat::ansi}) {
    std::vector<std::string> warnings;
    const std::string file = exportFile(picture, format, options, warnings);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    ArtFile image;
    try {
      image = readArt(bytes, format, {});
    } catch (const ArtError& error) {
      fuzz::fail(std::string("an exported file does not read back: ") + error.what());
    }
    const int width = format == ArtFormat::bin ? picture.width + picture.width % 2 : picture.width;
    if (image.width != width || image.height != picture.height)
      fuzz::fail("an exported file reads back with another size");
    for (int row = 0; row < picture.height; ++row) {
      for (int column = 0; column < width; ++column) {
        ArtCell expected = picture.at(row, column);
        if (format == ArtFormat::ansi) expected.glyph = ansiStandIn(expected.glyph).value_or(expected.glyph);
        if (image.at(row, column) != expected) fuzz::fail("an exported file reads back as other cells");
      }
    }
    if (format != ArtFormat::bin && image.iceColours != options.iceColours)
      fuzz::fail("an exported file loses its iCE colours");
  }
  return 0;
}
