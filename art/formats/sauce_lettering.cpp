// The record's TFlags bits 1-2 hold the letter spacing (01: 8 pixels,
// 10: 9 pixels); TInfoS the font name.
#include "art/formats/sauce_lettering.h"

#include "art/picture/picture_fonts.h"
#include "screen/cp437.h"

namespace quarnel {
namespace {

// Font name and spacing flag count only when the record's data kind defines them; letteringLosses
// reads them through sauceLettering, so its warnings obey that same test.
constexpr std::uint8_t kSpacingBits = 0x06;
constexpr std::uint8_t kNinePixels = 0x04;
// Character data: ASCII, ANSI, ANSImation.
constexpr std::uint8_t kLastLetteredFileType = 2;

bool definesLettering(const Sauce& sauce) {
  // The file type is checked only for character data; in binary text that byte gives the width, so
  // every value passes.
  return (sauce.dataType == kSauceCharacterData && sauce.fileType <= kLastLetteredFileType) ||
         sauce.dataType == kSauceBinaryText;
}

}  // namespace

SauceLettering sauceLettering(const ArtFile& image) {
  if (!image.sauce || !definesLettering(*image.sauce)) return {};
  // Both spacing bits are compared: flags 0x05 mask to 0x04 and mean 9 pixels, while 0x06, with
  // both set, does not.
  return {image.sauce->fontName, (image.sauce->flags & kSpacingBits) == kNinePixels};
}

std::vector<std::string> letteringLosses(const ArtFile& image) {
  const SauceLettering lettering = sauceLettering(image);
  std::vector<std::string> losses;
  if (!isStandardFontName(lettering.fontName))
    losses.push_back("the SAUCE font \"" + cp437::bytesToUtf8Name(lettering.fontName) +
                     "\" cannot be carried; the image shows the PC's own font");
  if (lettering.nineDotCells)
    losses.emplace_back("the SAUCE letter spacing of 9 pixels cannot be carried; the image keeps only the cells");
  return losses;
}

}  // namespace quarnel
