// The two ways the scan can read the screen; scanBoard takes the vector way
// when the processor has it. Both give the same result for every screen.
#pragma once

#include "board/board_scan.h"

namespace quarnel {

// One lookup per cell in the table of every cell's tile; runs anywhere.
ScanResult scanBoardByTable(ScreenImage screen);

// Thirty-two cells at a time with the processor's vector instructions.
// Only to be called when vectorInstructionsAvailable() says so.
ScanResult scanBoardByVectors(ScreenImage screen);

// The smiley cell and its tile once the scan has found the last smiling
// face (tile number 1-1500, or 1 when there is none).
void placeSmiley(ScanResult& result, int smileyTile);

}  // namespace quarnel
