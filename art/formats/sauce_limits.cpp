// The SAUCE fields the readers use, checked against the picture limits.
#include "art/formats/sauce_limits.h"

#include <algorithm>
#include <array>
#include <string>

namespace quarnel {

bool sauceGivesWidth(const Sauce& sauce) {
  // Character file types whose TInfo1 is a width in columns: ASCII, ANSI,
  // ANSImation, PCBoard, Avatar, TundraDraw (RIP gives pixels, HTML and
  // source code nothing).
  constexpr std::array<std::uint8_t, 6> kTypesWithWidth{0, 1, 2, 4, 5, 8};
  return sauce.dataType == kSauceCharacterData &&
         std::find(kTypesWithWidth.begin(), kTypesWithWidth.end(), sauce.fileType) != kTypesWithWidth.end();
}

std::optional<int> sauceWidth(const Sauce& sauce) {
  const int width = sauce.tInfo[0];
  if (!sauceGivesWidth(sauce) || width == 0 || width > kMaxArtWidth) return std::nullopt;
  return width;
}

void warnImpossibleSauce(ArtFile& image) {
  if (!image.sauce || !sauceGivesWidth(*image.sauce) || image.sauce->tInfo[0] <= kMaxArtWidth) return;
  image.warnings.push_back("the SAUCE record gives a width of " + std::to_string(image.sauce->tInfo[0]) +
                           " columns, more than any real picture (at most " + std::to_string(kMaxArtWidth) +
                           "); it is ignored and the art read at " + std::to_string(image.width) +
                           " columns (--width sets another)");
}

}  // namespace quarnel
