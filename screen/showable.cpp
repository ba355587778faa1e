// The one rule for what a name shows as.
#include "screen/showable.h"

#include "screen/console.h"

namespace quarnel {

bool isShowable(std::uint8_t byte, Showing where) {
  if (where == Showing::Screen) return !actsWhenPrinted(byte);
  return byte >= 32 && byte != 127;
}

void makeShowable(std::string& bytes, Showing where) {
  for (char& byte : bytes)
    if (!isShowable(static_cast<std::uint8_t>(byte), where)) byte = '?';
}

std::string showable(std::string_view bytes, Showing where) {
  std::string out(bytes);
  makeShowable(out, where);
  return out;
}

}  // namespace quarnel
