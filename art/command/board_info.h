// What `info` tells about a board file beyond its picture.
#pragma once

#include <string>

#include "board/board_reading.h"

namespace quarnel {

// Indented lines: the name, the smiley cell, the runs and whether they are
// compressed, and how many tiles each element code has.
std::string boardInfoLines(const BoardReading& board);

}  // namespace quarnel
