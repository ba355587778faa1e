// The .bsv writer: the loader's own header, then the window's bytes.
#include "art/formats/write_bsv.h"

#include "files/screen_image.h"

namespace quarnel {

std::string bsvFile(const WindowCells& cells) {
  ScreenImageHeader header;
  header.dataLength = static_cast<std::uint16_t>(cells.size());
  std::string file = encodeScreenImageHeader(header);
  file.append(cells.begin(), cells.end());
  return file;
}

}  // namespace quarnel
