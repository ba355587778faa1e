// The two forms of the run coder; codeTiles takes the vector form when the
// processor has it. Both write the same runs for every grid.
#pragma once

#include "board/run_coder.h"

namespace quarnel {

char* codeRunsPortable(const TileGrid& grid, bool noCompression, run_coder::RunBuffer& runs);

// Only to be called when vectorInstructionsAvailable() says so.
char* codeRunsByVectors(const TileGrid& grid, bool noCompression, run_coder::RunBuffer& runs);

}  // namespace quarnel
