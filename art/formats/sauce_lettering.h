// The letters a SAUCE record asks for: a font by name and the letter
// spacing (8 or 9 pixels a cell). The record defines both for character
// data that is ASCII, ANSI or ANSImation, and for binary text (BIN); for
// any other kind the fields mean nothing.
#pragma once

#include <string>
#include <vector>

#include "art/formats/art_file.h"

namespace quarnel {

struct SauceLettering {
  std::string fontName;       // as the record gives it, code page 437; empty for none
  bool nineDotCells = false;  // letter spacing 9 pixels
};

// What the file's record asks for; nothing when it has none, or of a kind
// that does not define the fields.
SauceLettering sauceLettering(const ArtFile& image);

// A warning for each of the two that a screen image cannot keep: a font
// other than the PC's own, 9-pixel letter spacing.
std::vector<std::string> letteringLosses(const ArtFile& image);

}  // namespace quarnel
