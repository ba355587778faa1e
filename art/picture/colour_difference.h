// How different two colours look: CIEDE2000 on CIE L*a*b* (sRGB, D65
// white), the standard measure of perceived colour difference. Plain RGB
// distance disagrees with it on about a third of the colour cube.
#pragma once

namespace quarnel {

struct Lab {
  double lightness = 0;  // L*, 0-100
  double a = 0;          // green (-) to red (+)
  double b = 0;          // blue (-) to yellow (+)
};

// An sRGB colour of 8 bits a channel (0-255) in CIE L*a*b*.
Lab labOf(int red, int green, int blue);

// The CIEDE2000 difference of two colours (kL = kC = kH = 1). About 1 is
// the least difference an eye sees side by side.
double ciede2000(const Lab& first, const Lab& second);

// Below this difference a colour passes for another in a picture.
inline constexpr double kVisibleDifference = 2.3;

}  // namespace quarnel
