// Start-up: which of the standard streams a person is behind.
#include "flow/startup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace quarnel {

void openClosedStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is `fd` itself, the ones below being open.
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) ::close(opened);
  }
}

ConsoleFlags detectConsoleFlags() {
  return ConsoleFlags{::isatty(STDIN_FILENO) == 1, ::isatty(STDOUT_FILENO) == 1};
}

}  // namespace quarnel
