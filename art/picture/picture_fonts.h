// The fonts a picture can be drawn in, by the names a SAUCE record gives
// them: the PC's VGA fonts for each code page and the Amiga's fonts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quarnel {

struct PictureFont {
  std::string_view name = "IBM VGA";  // as a SAUCE record spells it
  std::uint8_t rendererFont = 1;      // the picture library's number for it (1: code page 437, 8 x 16)
  friend bool operator==(const PictureFont&, const PictureFont&) = default;
};

// The font of that name, in any case; nullptr for a name not in the table.
// "IBM VGA 437" is "IBM VGA" under its other name.
const PictureFont* findPictureFont(std::string_view name);

// Whether a name stands for the PC's own font (empty, "IBM VGA", "IBM VGA 437").
bool isStandardFontName(std::string_view name);

// Every name the table knows, quoted and separated by ", ", for messages.
std::string pictureFontNames();

}  // namespace quarnel
