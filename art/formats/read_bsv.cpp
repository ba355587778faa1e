// The .bsv screen image: a 7-byte header with the address the data is
// loaded at, then the screen's bytes; read as quarnel's loader reads it.
#include <cstddef>
#include <string>

#include "art/formats/format_readers.h"
#include "files/screen_image.h"
#include "screen/text_screen.h"

namespace quarnel {

ArtFile readBsv(std::span<const std::uint8_t> file) {
  if (file.size() < static_cast<std::size_t>(kScreenImageHeaderBytes))
    throw ArtError("the file is " + std::to_string(file.size()) + " bytes, shorter than the " +
                   std::to_string(kScreenImageHeaderBytes) + "-byte header of a screen image");
  // The screen as the loader leaves it: blanks in light grey on black, the
  // data bytes that fall inside it on top.
  TextScreen screen;
  const LandedScreenImage landed = landScreenImage(screen, file);
  const ScreenImagePlacement& place = landed.place;

  ArtFile image;
  image.format = ArtFormat::bsv;
  placeCellPairs(image, screen.bytes(), kScreenColumns);
  if (landed.dataPresent < landed.header.dataLength)
    image.warnings.push_back("the file ends " + std::to_string(landed.header.dataLength - landed.dataPresent) +
                             " bytes short of the length its header gives");
  if (place.before + place.after > 0)
    image.warnings.push_back(std::to_string(place.before + place.after) +
                             " data bytes fall outside the text screen and are left out");
  return image;
}

}  // namespace quarnel
