// Temporary names drawn until one is free.
#include "files/temporary_file.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string_view>

namespace quarnel {
namespace {

constexpr std::string_view kPrefix = ".quarnel-";
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kAttempts = 100;

// Not for secrets: the name only has to be unlikely to be taken, and
// O_EXCL makes sure it is not.
std::uint64_t nextRandom() {
  static std::uint64_t state = 0;
  if (state == 0) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    state = static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(now.tv_sec) << 20) ^
            (static_cast<std::uint64_t>(::getpid()) << 40) ^ 0x9E3779B97F4A7C15ULL;
  }
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

}  // namespace

int createTemporaryFile(int dirFd, std::string& name, mode_t mode) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string candidate(kPrefix);
    std::uint64_t bits = nextRandom();
    for (int i = 0; i < 6; ++i, bits /= kLetters.size()) candidate += kLetters[bits % kLetters.size()];
    const int fd = ::openat(dirFd, candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
    if (fd >= 0) {
      name = std::move(candidate);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace quarnel
