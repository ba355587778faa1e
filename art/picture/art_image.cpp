// The picture's grid and the limits every reader holds it to.
#include "art/picture/art_image.h"

#include <string>

namespace quarnel {

void checkArtDimensions(std::int64_t width, std::int64_t height) {
  if (width < 1) throw ArtError("the picture has no width");
  if (width > kMaxArtWidth)
    throw ArtError("a width of " + std::to_string(width) + " columns is beyond any real picture (at most " +
                   std::to_string(kMaxArtWidth) + ")");
  if (height < 0 || height > kMaxArtCells / width)
    throw ArtError(std::to_string(width) + " x " + std::to_string(height) +
                   " cells is beyond any real picture (at most " + std::to_string(kMaxArtCells) + " cells)");
}

}  // namespace quarnel
