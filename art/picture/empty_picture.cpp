// The checks that a picture, and the window cut from it, hold cells.
#include "art/picture/empty_picture.h"

#include <string>

namespace quarnel {

void refuseEmptyPicture(const ArtImage& image) {
  if (image.cells.empty()) throw ArtError("the file holds no picture: not one cell");
}

void refuseEmptyWindow(const ArtImage& image, WindowPlace place) {
  // Rows and columns as --row and --col count them, from 1.
  if (place.row >= image.height)
    throw ArtError("the window holds no cell of the art: it starts at row " + std::to_string(place.row + 1) +
                   ", and the art's rows are 1-" + std::to_string(image.height));
  if (place.column >= image.width)
    throw ArtError("the window holds no cell of the art: it starts at column " + std::to_string(place.column + 1) +
                   ", and the art's columns are 1-" + std::to_string(image.width));
}

}  // namespace quarnel
