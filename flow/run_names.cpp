// Deriving the option, the base name and the board name.
#include "flow/run_names.h"

#include <algorithm>

namespace quarnel {

ByteString commandTail(int argc, const char* const* argv) {
  ByteString tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail.push_back(' ');
    tail += argv[i];
  }
  // Leading blanks are not part of a tail.
  tail.erase(0, tail.find_first_not_of(' ') == ByteString::npos ? tail.size() : tail.find_first_not_of(' '));
  return tail;
}

bool noCompressionRequested(const ByteString& tail) {
  return foldCase(tail).find("-nocompress") != ByteString::npos;
}

ByteString baseNameOf(const ByteString& typedFileName) {
  ByteString folded = foldCase(typedFileName);
  const auto dot = folded.find('.');
  return dot == ByteString::npos ? folded : folded.substr(0, dot);
}

}  // namespace quarnel
