// A count in words: "1 cell", "3 cells".
#pragma once

#include <string>
#include <string_view>

namespace quarnel {

// `count`, a blank, and `one` when the count is 1, else `many`; any
// integer count, signed or not, as it is.
template <typename Count>
std::string counted(Count count, std::string_view one, std::string_view many) {
  std::string text = std::to_string(count);
  text += ' ';
  text += count == 1 ? one : many;
  return text;
}

}  // namespace quarnel
