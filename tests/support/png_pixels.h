// PNG pictures decoded to their pixels, so that two pictures are compared
// by what they show rather than by how their files are packed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarnel::testing {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width x height x 4, row after row
  friend bool operator==(const Pixels&, const Pixels&) = default;
};

// None when the bytes are not a PNG picture.
std::optional<Pixels> decodePng(const std::string& png);

// Where two pictures of one size first differ, as "x, y"; empty when they
// are the same.
std::string firstDifference(const Pixels& a, const Pixels& b);

}  // namespace quarnel::testing
