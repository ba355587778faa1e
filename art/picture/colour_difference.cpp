// CIEDE2000, step by step as the formula is published (CIE 142-2001), with
// the sRGB to L*a*b* conversion before it.
#include "art/picture/colour_difference.h"

#include <cmath>
#include <numbers>

namespace quarnel {
namespace {

constexpr double kPi = std::numbers::pi;

double degrees(double radians) { return radians * 180.0 / kPi; }
double radians(double degrees) { return degrees * kPi / 180.0; }

// An sRGB channel (0-255) as linear light (0-1).
double linear(int channel) {
  const double value = channel / 255.0;
  // The curve is a straight line near black and a power above it: channel 10 is 0.0392 and is
  // divided, channel 11 is 0.0431 and takes the power.
  return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// The CIE L*a*b* companding of a share of the white point.
double labCurve(double t) {
  constexpr double kEpsilon = 216.0 / 24389.0;
  constexpr double kKappa = 24389.0 / 27.0;
  // The straight part gives 16 / 116 at 0, which makes the lightness of black exactly 0.
  return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
}

// A hue angle in degrees, 0-360; 0 for a grey.
double hueAngle(double b, double a) {
  if (a == 0 && b == 0) return 0;
  // atan2 answers from -180 to 180, so negative angles move up a full turn: -90 becomes 270.
  const double angle = degrees(std::atan2(b, a));
  return angle < 0 ? angle + 360.0 : angle;
}

}  // namespace

Lab labOf(int red, int green, int blue) {
  const double r = linear(red);
  const double g = linear(green);
  const double b = linear(blue);
  // sRGB to CIE XYZ, then each as a share of the D65 white.
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  // The weights of this row add up to 1, the white's own Y, so no division is needed as for the
  // other two.
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  const double fx = labCurve(x);
  const double fy = labCurve(y);
  const double fz = labCurve(z);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double ciede2000(const Lab& first, const Lab& second) {
  const double c1 = std::hypot(first.a, first.b);
  const double c2 = std::hypot(second.a, second.b);
  const double meanC7 = std::pow((c1 + c2) / 2.0, 7.0);
  // Near 0.5 for greyish pairs and near 0 for vivid ones, this stretches the a axis where chroma
  // is low. The constant 25 to the 7th keeps the divisor above zero for two greys.
  const double g = 0.5 * (1.0 - std::sqrt(meanC7 / (meanC7 + std::pow(25.0, 7.0))));
  const double a1 = (1.0 + g) * first.a;
  const double a2 = (1.0 + g) * second.a;
  const double cPrime1 = std::hypot(a1, first.b);
  const double cPrime2 = std::hypot(a2, second.b);
  const double h1 = hueAngle(first.b, a1);
  const double h2 = hueAngle(second.b, a2);

  const double deltaL = second.lightness - first.lightness;
  const double deltaC = cPrime2 - cPrime1;
  double deltaHue = 0;
  // A grey has no hue, so a pair with one keeps a hue difference of 0.
  if (cPrime1 * cPrime2 != 0) {
    deltaHue = h2 - h1;
    // Takes the short way round the circle: from 350 to 10 is -340, which becomes 20.
    if (deltaHue > 180.0) deltaHue -= 360.0;
    if (deltaHue < -180.0) deltaHue += 360.0;
  }
  const double deltaH = 2.0 * std::sqrt(cPrime1 * cPrime2) * std::sin(radians(deltaHue / 2.0));

  const double meanL = (first.lightness + second.lightness) / 2.0;
  const double meanC = (cPrime1 + cPrime2) / 2.0;
  // The sum stands when either colour is grey: the grey's angle is 0, so the sum is the other
  // colour's hue.
  double meanHue = h1 + h2;
  if (cPrime1 * cPrime2 != 0) {
    // Hues more than half a turn apart are averaged across 0: 350 and 10 give (360 - 360) / 2 = 0,
    // not 180.
    if (std::abs(h1 - h2) <= 180.0)
      meanHue = (h1 + h2) / 2.0;
    else
      meanHue = h1 + h2 < 360.0 ? (h1 + h2 + 360.0) / 2.0 : (h1 + h2 - 360.0) / 2.0;
  }
  const double t = 1.0 - 0.17 * std::cos(radians(meanHue - 30.0)) + 0.24 * std::cos(radians(2.0 * meanHue)) +
                   0.32 * std::cos(radians(3.0 * meanHue + 6.0)) - 0.20 * std::cos(radians(4.0 * meanHue - 63.0));
  const double deltaTheta = 30.0 * std::exp(-std::pow((meanHue - 275.0) / 25.0, 2.0));
  const double meanC7Prime = std::pow(meanC, 7.0);
  const double rc = 2.0 * std::sqrt(meanC7Prime / (meanC7Prime + std::pow(25.0, 7.0)));
  // The lightness weight is 1 at a mean of 50 and grows towards black and white, about 1.75 at 0,
  // so the same step counts for less there.
  const double sl = 1.0 + 0.015 * (meanL - 50.0) * (meanL - 50.0) / std::sqrt(20.0 + (meanL - 50.0) * (meanL - 50.0));
  const double sc = 1.0 + 0.045 * meanC;
  const double sh = 1.0 + 0.015 * meanC * t;
  // This is at most 0 and strongest for vivid colours with a mean hue near 275. It lowers the
  // result when chroma and hue differ with the same sign, so both differences must keep their
  // signs until the last line.
  const double rt = -std::sin(radians(2.0 * deltaTheta)) * rc;
  const double l = deltaL / sl;
  const double c = deltaC / sc;
  const double h = deltaH / sh;
  return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

}  // namespace quarnel
