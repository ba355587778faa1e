// The program's one run: from the intro screen to the board file.
#pragma once

#include <string>

#include "files/output_files.h"
#include "screen/console.h"

namespace quarnel {

// Runs the whole conversion on the console. Returns only after the normal
// end's last step; every failure raises and leaves the run at once.
void runConversion(Console& console, OutputFiles& files, const std::string& tail);

}  // namespace quarnel
