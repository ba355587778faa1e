// The names are those art editors write into SAUCE records, mapped to the
// picture library's fonts as the library's own command does with its SAUCE
// option, with two of its slips put right: "IBM VGA 855" is code page 855
// (the command knows only "IBM VGA50 855"), and "Amiga Topaz 1" is the
// Kickstart 1.x Topaz (the command draws it in the VGA font).
#include "art/picture/picture_fonts.h"

#include <ansilove.h>

#include <array>

#include "core/byte_string.h"

namespace quarnel {
namespace {

constexpr std::array kFonts = {
    PictureFont{"IBM VGA", ANSILOVE_FONT_CP437},
    PictureFont{"IBM VGA 437", ANSILOVE_FONT_CP437},
    PictureFont{"IBM VGA50", ANSILOVE_FONT_CP437_80x50},
    PictureFont{"IBM VGA50 437", ANSILOVE_FONT_CP437_80x50},
    PictureFont{"IBM VGA 737", ANSILOVE_FONT_CP737},
    PictureFont{"IBM VGA 775", ANSILOVE_FONT_CP775},
    PictureFont{"IBM VGA 850", ANSILOVE_FONT_CP850},
    PictureFont{"IBM VGA 852", ANSILOVE_FONT_CP852},
    PictureFont{"IBM VGA 855", ANSILOVE_FONT_CP855},
    PictureFont{"IBM VGA50 855", ANSILOVE_FONT_CP855},
    PictureFont{"IBM VGA 857", ANSILOVE_FONT_CP857},
    PictureFont{"IBM VGA 860", ANSILOVE_FONT_CP860},
    PictureFont{"IBM VGA 861", ANSILOVE_FONT_CP861},
    PictureFont{"IBM VGA 862", ANSILOVE_FONT_CP862},
    PictureFont{"IBM VGA 863", ANSILOVE_FONT_CP863},
    PictureFont{"IBM VGA 865", ANSILOVE_FONT_CP865},
    PictureFont{"IBM VGA 866", ANSILOVE_FONT_CP866},
    PictureFont{"IBM VGA 869", ANSILOVE_FONT_CP869},
    PictureFont{"Amiga Topaz 1", ANSILOVE_FONT_TOPAZ500},
    PictureFont{"Amiga Topaz 1+", ANSILOVE_FONT_TOPAZ500_PLUS},
    PictureFont{"Amiga Topaz 2", ANSILOVE_FONT_TOPAZ},
    PictureFont{"Amiga Topaz 2+", ANSILOVE_FONT_TOPAZ_PLUS},
    PictureFont{"Amiga MicroKnight", ANSILOVE_FONT_MICROKNIGHT},
    PictureFont{"Amiga MicroKnight+", ANSILOVE_FONT_MICROKNIGHT_PLUS},
    PictureFont{"Amiga mOsOul", ANSILOVE_FONT_MOSOUL},
    PictureFont{"Amiga P0T-NOoDLE", ANSILOVE_FONT_POT_NOODLE},
};

}  // namespace

const PictureFont* findPictureFont(std::string_view name) {
  for (const PictureFont& font : kFonts)
    if (foldCase(font.name) == foldCase(name)) return &font;
  return nullptr;
}

bool isStandardFontName(std::string_view name) {
  const PictureFont* font = findPictureFont(name);
  return name.empty() || (font != nullptr && font->rendererFont == ANSILOVE_FONT_CP437);
}

std::string pictureFontNames() {
  std::string names;
  for (const PictureFont& font : kFonts) {
    if (!names.empty()) names += ", ";
    names += '"';
    names += font.name;
    names += '"';
  }
  return names;
}

}  // namespace quarnel
