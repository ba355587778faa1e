// The processor check for the vector ways of scanning and coding.
#include "board/vector_support.h"

namespace quarnel {

bool vectorInstructionsAvailable() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool available = __builtin_cpu_supports("avx2") != 0;
  return available;
#else
  return false;
#endif
}

}  // namespace quarnel
