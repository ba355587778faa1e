// The check subcommand's work on one file.
#pragma once

#include "art/command/batch.h"
#include "art/command/batch_outputs.h"
#include "art/command/windowed_art.h"

namespace quarnel {

// Writes the report on standard output and, with -o, the window with the
// lost cells marked as a PNG picture. Sets `lost` when the board would
// lose something.
FileProduct checkJob(const InputFile& input, const SourceOptions& source, const OutputOption& output, bool& lost);

}  // namespace quarnel
