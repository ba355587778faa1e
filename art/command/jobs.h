// What each subcommand makes of one input file.
#pragma once

#include <string>

#include "art/command/batch.h"
#include "art/command/render_art.h"
#include "art/formats/art_file.h"
#include "art/command/windowed_art.h"
#include "art/formats/export_sauce.h"
#include "art/command/batch_outputs.h"

namespace quarnel {

// The 80 x 25 window as a screen image file; `output` is the -o option.
FileProduct importJob(const InputFile& input, const SourceOptions& source, const OutputOption& output);

// A screen image as ANSI, BIN or XBin.
FileProduct exportJob(const InputFile& input, ArtFormat format, const ExportOptions& options,
                      const OutputOption& output);

// The window, or the whole art with the window's frame, as a PNG picture.
FileProduct renderJob(const InputFile& input, const SourceOptions& source, const RenderSettings& settings,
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
