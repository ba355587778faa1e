// Reading and cutting in the order every subcommand needs them.
#include "art/command/windowed_art.h"

#include "art/formats/format_table.h"
#include "art/picture/busiest_window.h"
#include "art/picture/empty_picture.h"
#include "art/picture/ice_flatten.h"
#include "core/counted.h"

namespace quarnel {

// The warning is known by its ending alone, so words added after that ending would make this
// false.
bool isOutsideWindow(std::string_view warning) { return warning.ends_with(kOutsideWindowEnding); }

// Places count from 0 and the options from 1: row 0, column 5 gives "--row 1 --col 6".
std::string windowPlaceOptions(WindowPlace place) {
  return "--row " + std::to_string(place.row + 1) + " --col " + std::to_string(place.column + 1);
}

WindowedArt readWindow(const InputFile& input, const SourceOptions& options) {
  // Detected only without --format: a name the detection refuses is read as --format says.
  const ArtFormat format = options.format ? *options.format : detectFormat(input.bytes, input.path);
  // Refused before anything is read, so a width that could have no effect is an error, not
  // silently dropped.
  if (options.read.width && givesOwnWidth(format))
    throw ArtError("--width does not apply: a file of format " + std::string(formatName(format)) +
                   " gives its own width; leave --width out");
  WindowedArt art;
  art.image = readArt(input.bytes, format, options.read);
  refuseEmptyPicture(art.image);
  // A copy, since the automatic choice below replaces the place while the caller's options stay as
  // given.
  WindowOptions window = options.window;
  if (options.autoWindow) window.place = busiestWindow(art.image);
  art.place = window.place;
  refuseEmptyWindow(art.image, window.place);
  // Copied before the flattening and the cut add theirs, which keeps the reader's warnings first.
  art.warnings = art.image.warnings;
  if (options.autoWindow)
    art.notes.push_back("--window auto took the window at " + windowPlaceOptions(window.place) +
                        ", the one with the most drawn cells");
  // Flattening has to come before the cut, which takes its cells from this same image.
  if (options.flattenIce) {
    const long approximated = flattenIce(art.image, window.place);
    if (approximated > 0)
      art.warnings.push_back(counted(approximated, "cell", "cells") +
                             " with a bright background and no complement in the window taken to the nearest dark "
                             "background (--ice flatten)");
  }
  art.cells = cutWindow(art.image, window, art.warnings);
  return art;
}

}  // namespace quarnel
