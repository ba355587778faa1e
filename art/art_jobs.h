// What each subcommand makes of one input file.
#pragma once

#include <string>

#include "art/art_batch.h"
#include "art/art_image.h"
#include "art/art_source.h"
#include "art/export_sauce.h"
#include "art/output_target.h"

namespace quarnel {

// The 80 x 25 window as a screen image file; `output` is the -o option.
FileProduct importJob(const InputFile& input, const SourceOptions& source, const OutputOption& output);

// A screen image as ANSI, BIN or XBin.
FileProduct exportJob(const InputFile& input, ArtFormat format, const ExportOptions& options,
                      const OutputOption& output);

// The window as a PNG picture.
FileProduct renderJob(const InputFile& input, const SourceOptions& source, bool nineDotCells,
                      const OutputOption& output);

struct BoardSettings {
  std::string name;  // UTF-8 from the command line
  bool noCompression = false;
};
// The window as a board file, as quarnel writes it.
FileProduct boardJob(const InputFile& input, const SourceOptions& source, const BoardSettings& board,
                     const OutputOption& output);

// The info text, for standard output.
FileProduct infoJob(const InputFile& input, const SourceOptions& source);

}  // namespace quarnel
