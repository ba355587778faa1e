// syncfs on Linux, where its word can be trusted; elsewhere nothing.
#include "files/file_system_sync.h"

#if defined(__linux__)
#include <sys/statfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace quarnel {

#if defined(__linux__)
namespace {

constexpr long kExtFileSystems = 0xEF53;

// Before 5.8 syncfs said nothing of a file whose bytes could not be stored.
bool kernelReportsSyncFailures() {
  static const bool reports = [] {
    utsname names{};
    if (::uname(&names) != 0) return false;
    char* rest = nullptr;
    const long major = std::strtol(names.release, &rest, 10);
    if (rest == names.release || *rest != '.') return false;
    const char* minorText = rest + 1;
    const long minor = std::strtol(minorText, &rest, 10);
    if (rest == minorText) return false;
    return major > 5 || (major == 5 && minor >= 8);
  }();
  return reports;
}

}  // namespace

bool syncWholeFileSystem(int fd) {
  struct statfs kind {};
  if (::fstatfs(fd, &kind) != 0 || kind.f_type != kExtFileSystems) return false;
  return kernelReportsSyncFailures() && ::syncfs(fd) == 0;
}

#else

bool syncWholeFileSystem(int) { return false; }

#endif

}  // namespace quarnel
