// The intro screen: the folder's own INTRO.SCR, or the one installed with
// the program for a folder that has none.
#pragma once

#include "screen/text_screen.h"

namespace quarnel {

// Loads "INTRO.SCR" of the current folder (found in any case). When the
// folder holds none, the intro installed beside the program's other data
// is loaded instead (or, for a program not yet installed, run from its
// build folder, the source tree's); when that is missing too, the folder's
// name is loaded, and fails, as any missing image does.
void loadIntroScreen(TextScreen& screen);

}  // namespace quarnel
