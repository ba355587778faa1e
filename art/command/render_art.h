// What render draws: the window, or the whole art with the window's frame,
// in the font and letter spacing the file's SAUCE record asks for unless
// the command line says otherwise.
#pragma once

#include <optional>
#include <string>

#include "art/command/windowed_art.h"
#include "art/picture/png_picture.h"

namespace quarnel {

struct RenderSettings {
  std::optional<bool> nineDotCells;  // --nine or --no-nine; else the record's letter spacing
  std::optional<PictureFont> font;   // --font; else the record's font
  bool whole = false;                // --whole
};

// The largest whole picture drawn: its pixels are held in memory at once.
inline constexpr std::int64_t kMaxWholePictureCells = std::int64_t{1} << 20;

// How the picture of `art` is drawn. A record's font name that no font
// stands for adds a warning to `warnings`, and the PC's own font is taken.
PictureOptions pictureOptions(const ArtFile& art, const RenderSettings& settings, std::vector<std::string>& warnings);

// The PNG file's bytes; adds its warnings to art.warnings. Raises ArtError
// for a whole picture wider than kMaxPictureColumns or larger than
// kMaxWholePictureCells.
std::string renderArt(WindowedArt& art, const RenderSettings& settings);

}  // namespace quarnel
