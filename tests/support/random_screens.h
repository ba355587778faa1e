// Random 80 x 25 screens of the kinds that catch faults in the board
// conversion: plain noise, the glyph table's glyphs on the attributes its
// rules look at, many smiling faces, long runs around the 255-tile limit,
// and one cell throughout.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace quarnel::testing {

using RandomScreen = std::array<std::uint8_t, 4000>;

struct RandomScreenKind {
  const char* name;
  RandomScreen (*make)(std::mt19937& random);
};

// Every kind, each a function of the generator alone.
const std::vector<RandomScreenKind>& randomScreenKinds();

}  // namespace quarnel::testing
