// A duplicate at the highest number wanted grows the table to hold it;
// closing it again leaves the table as large.
#include "files/descriptor_table.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace quarnel {

void growDescriptorTable(std::size_t count) noexcept {
  rlimit limit{};
  if (count < 2 || ::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  // A number the process may not open is refused.
  rlim_t highest = std::min<rlim_t>(count - 1, INT_MAX);
  if (limit.rlim_cur != RLIM_INFINITY) highest = std::min(highest, limit.rlim_cur - 1);
  const int any = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (any < 0) return;
  const int duplicate = ::fcntl(any, F_DUPFD_CLOEXEC, static_cast<int>(highest));
  if (duplicate >= 0) ::close(duplicate);
  ::close(any);
}

}  // namespace quarnel
