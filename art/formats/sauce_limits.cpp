// The SAUCE fields the readers use, checked against the picture limits.
#include "art/formats/sauce_limits.h"

#include <string>

namespace quarnel {

void warnImpossibleSauce(ArtFile& image) {
  if (!image.sauce || !sauceGivesWidth(*image.sauce) || image.sauce->tInfo[0] <= kMaxArtWidth) return;
  image.warnings.push_back("the SAUCE record gives a width of " + std::to_string(image.sauce->tInfo[0]) +
                           " columns, more than any real picture (at most " + std::to_string(kMaxArtWidth) +
                           "); it is ignored and the art read at " + std::to_string(image.width) +
                           " columns (--width sets another)");
}

}  // namespace quarnel
