// Decoding through libpng's simplified interface, to 8-bit RGBA.
#include "support/png_pixels.h"

#include <png.h>

namespace quarnel::testing {

// Turns PNG bytes in memory into rows of 8-bit RGBA and names the first pixel at which two such
// pictures differ. A failure in either libpng step, reading the header or reading the pixels,
// gives an empty result, so a caller gets a whole picture or none.
std::optional<Pixels> decodePng(const std::string& png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  Pixels pixels;
  pixels.width = static_cast<int>(image.width);
  pixels.height = static_cast<int>(image.height);
  pixels.rgba.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.rgba.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  return pixels;
}

std::string firstDifference(const Pixels& a, const Pixels& b) {
  if (a.width != b.width || a.height != b.height)
    return "sizes " + std::to_string(a.width) + "x" + std::to_string(a.height) + " and " + std::to_string(b.width) +
           "x" + std::to_string(b.height);
  for (std::size_t at = 0; at < a.rgba.size(); ++at) {
    if (a.rgba[at] == b.rgba[at]) continue;
    // Four bytes make one pixel: at a width of 10, byte 93 lies in pixel 23, reported as "3, 2".
    const std::size_t pixel = at / 4;
    return std::to_string(pixel % static_cast<std::size_t>(a.width)) + ", " +
           std::to_string(pixel / static_cast<std::size_t>(a.width));
  }
  return "";
}

}  // namespace quarnel::testing
