// The check subcommand's work on one file.
#pragma once

#include "art/command/batch.h"
#include "art/command/windowed_art.h"

namespace quarnel {

// Writes the report on standard output and gives, when `picture` is asked
// for (-o), the window with the lost cells marked as a PNG picture. Sets
// `lost` when the board would lose something.
FileProduct checkJob(const InputFile& input, const SourceOptions& source, bool picture, bool& lost);

}  // namespace quarnel
