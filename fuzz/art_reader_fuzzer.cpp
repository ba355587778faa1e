// Fuzzes one art reader (ART_FORMAT, set by the build for each target) with
// any file: it either reads a picture within the limits or raises ArtError,
// and whatever it reads cuts to a window of 4,000 bytes and a screen image
// of 4,007. Run with inputs up to 1 MiB and a time limit for each, so that
// a reader whose cost grows faster than its input shows as a fault. The
// first byte picks the reading options and the window's
// place, the rest is the file.
#include <cstdint>
#include <span>
#include <string>

#include "art/formats/format_table.h"
#include "art/formats/write_bsv.h"
#include "art/picture/window.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarnel;
  fuzz::FuzzInput input(data, size);
  const std::uint8_t choice = input.byte();
  ReadOptions options;
  options.tabStops = (choice & 0x01) != 0;
  // 1 to 239, and the widest a picture may be, where an erase or a cursor
  // move that costs a whole row costs most.
  if ((choice & 0x02) != 0) options.width = (choice >> 4) == 15 ? kMaxArtWidth : 1 + (choice >> 4) * 17;
  WindowOptions window;
  window.nulAsBlank = (choice & 0x04) != 0;
  if ((choice & 0x08) != 0) window.place = {(choice >> 4) * 3, (choice >> 4) * 5};
  const std::string file = input.rest();
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());

  ArtFile image;
  try {
    image = readArt(bytes, ART_FORMAT, options);
  } catch (const ArtError& error) {
    if (std::string(error.what()).empty()) fuzz::fail("an ArtError without a reason");
    return 0;
  }
  if (image.format != ART_FORMAT) fuzz::fail("the picture names another format");
  if (image.width < 1 || image.width > kMaxArtWidth) fuzz::fail("a width beyond the limits");
  if (image.height < 0 || std::int64_t{image.width} * image.height > kMaxArtCells)
    fuzz::fail("a picture beyond the limits");
  if (image.cells.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
    fuzz::fail("the cells do not fill the grid");
  for (const std::string& warning : image.warnings)
    if (warning.empty() || warning.find('\n') != std::string::npos) fuzz::fail("a warning that is not one line");

  std::vector<std::string> warnings;
  const WindowCells cells = cutWindow(image, window, warnings);
  if (cells.size() != 4000) fuzz::fail("a window of other than 4,000 bytes");
  if (bsvFile(cells).size() != 4007) fuzz::fail("a screen image of other than 4,007 bytes");
  for (std::size_t at = 0; at < cells.size(); at += 2)
    if (window.nulAsBlank && cells[at] == 0) fuzz::fail("glyph 0 left in with nulAsBlank");
  return 0;
}
