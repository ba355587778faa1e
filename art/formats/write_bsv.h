// The .bsv screen image of the 80 x 25 window, as quarnel loads it.
#pragma once

#include <string>

#include "art/picture/window.h"

namespace quarnel {

// The header (0xFD, segment 0xB800, offset 0, length 4,000), then the cells.
std::string bsvFile(const WindowCells& cells);

}  // namespace quarnel
