// An art file as the subcommands take it in: read in its format, the
// 80 x 25 window cut from it, and everything the window loses.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "art/formats/art_file.h"
#include "art/picture/window.h"
#include "art/command/input_file.h"

namespace quarnel {

struct SourceOptions {
  std::optional<ArtFormat> format;  // else found from the file and its name
  ReadOptions read;
  WindowOptions window;
  bool autoWindow = false;  // the window that holds the most drawn cells, not window.place
  bool flattenIce = false;  // bright backgrounds to complements or dark ones, not blink
};

struct WindowedArt {
  ArtFile image;
  WindowPlace place;  // where the window was cut
  WindowCells cells{};
  std::vector<std::string> warnings;  // the reader's, then the window's
  std::vector<std::string> notes;     // what was chosen for the user (the window --window auto took)
};

// Raises ArtError for a file no picture comes from, and for --width given
// for a format that holds its own width.
WindowedArt readWindow(const InputFile& input, const SourceOptions& options);

// The options that place the window at `place`: "--row R --col C",
// counted from 1.
std::string windowPlaceOptions(WindowPlace place);

// Whether a warning tells only of the rows or columns the window leaves
// out, which the user chose, not of anything lost inside it: --strict lets
// such warnings pass.
bool isOutsideWindow(std::string_view warning);

}  // namespace quarnel
