// Start-up: which of the standard streams a person is behind.
#include "flow/startup.h"

#include <unistd.h>

namespace quarnel {

ConsoleFlags detectConsoleFlags() {
  return ConsoleFlags{::isatty(STDIN_FILENO) == 1, ::isatty(STDOUT_FILENO) == 1};
}

}  // namespace quarnel
