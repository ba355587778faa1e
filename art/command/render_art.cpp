// The record's font and spacing count unless an option overrides them.
#include "art/command/render_art.h"

#include "art/formats/sauce_lettering.h"
#include "art/picture/framed_art.h"
#include "screen/cp437.h"

namespace quarnel {

// Settles each drawing choice in order: the command line's setting, then what sauceLettering finds
// in the art, then the default already in PictureOptions. renderArt calls this first and passes
// the result to renderPicture for a window and for whole art alike.
PictureOptions pictureOptions(const ArtFile& art, const RenderSettings& settings, std::vector<std::string>& warnings) {
  const SauceLettering lettering = sauceLettering(art);
  PictureOptions options;
  options.iceColours = art.iceColours;
  // An explicit false counts as a choice too: only an unset option falls back to the record.
  options.nineDotCells = settings.nineDotCells.value_or(lettering.nineDotCells);
  if (settings.font) {
    options.font = *settings.font;
  } else if (!lettering.fontName.empty()) {
    if (const PictureFont* font = findPictureFont(lettering.fontName)) {
      options.font = *font;
    } else {
      // options.font is untouched here, so the name in the message is the default font's.
      warnings.push_back("the SAUCE font \"" + cp437::bytesToUtf8Name(lettering.fontName) +
                         "\" is none the renderer has; the picture is drawn in \"" +
                         std::string(options.font.name) + "\" (--font chooses another)");
    }
  }
  return options;
}

std::string renderArt(WindowedArt& art, const RenderSettings& settings) {
  const PictureOptions options = pictureOptions(art.image, settings, art.warnings);
  if (!settings.whole) return renderPicture(art.cells, options);
  const ArtImage framed = framedArt(art.image, art.place, art.cells);
  // Both limits are checked on the framed size, because the frame adds to what is drawn, and
  // before the cells are copied for the renderer.
  if (framed.width > kMaxPictureColumns)
    throw ArtError("the whole art with its frame is " + std::to_string(framed.width) +
                   " columns wide, more than render --whole draws (" + std::to_string(kMaxPictureColumns) +
                   "); render draws its window without --whole");
  // Widened before multiplying, so the product cannot overflow an int and slip under the limit. At
  // 80 columns, 13107 rows (1048560 cells) pass and 13108 (1048640) are refused.
  const std::int64_t cells = std::int64_t{framed.width} * framed.height;
  if (cells > kMaxWholePictureCells)
    throw ArtError("the whole art with its frame is " + std::to_string(framed.width) + " x " +
                   std::to_string(framed.height) + " cells, more than render --whole draws (" +
                   std::to_string(kMaxWholePictureCells) + " cells); render draws its window without --whole");
  const std::string pairs = cellPairs(framed);
  return renderPicture(std::vector<std::uint8_t>(pairs.begin(), pairs.end()), framed.width, options);
}

}  // namespace quarnel
