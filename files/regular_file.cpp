// Regular files on POSIX: open without blocking, look up the kind, then
// read until the end or the caller's limit.
#include "files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "files/file_descriptor.h"

namespace quarnel {
namespace {

RegularFileRead failed(RegularFileRead::Failure failure, int reason = 0) {
  RegularFileRead read;
  read.failure = failure;
  read.reason = reason;
  return read;
}

}  // namespace

RegularFileRead readRegularFile(const std::string& path, std::size_t most) {
  using Failure = RegularFileRead::Failure;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return failed(Failure::open, errno);
  const FileDescriptor file(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) return failed(Failure::status, errno);
  if (S_ISDIR(info.st_mode)) return failed(Failure::folder);
  if (!S_ISREG(info.st_mode)) return failed(Failure::notRegular);

  // One byte past `most` tells whether the file holds more.
  const std::size_t wanted = most + 1;
  RegularFileRead read;
  read.bytes.resize(std::min<std::uintmax_t>(static_cast<std::uintmax_t>(info.st_size), wanted));
  std::size_t filled = 0;
  for (;;) {
    if (filled == read.bytes.size()) {
      // The file may have grown since it was measured.
      if (filled >= wanted) break;
      read.bytes.resize(std::min(wanted, filled + 4096));
    }
    const ssize_t count = ::read(fd, read.bytes.data() + filled, read.bytes.size() - filled);
    if (count < 0) {
      if (errno == EINTR) continue;
      return failed(Failure::read, errno);
    }
    if (count == 0) break;
    filled += static_cast<std::size_t>(count);
  }
  read.longer = filled > most;
  read.bytes.resize(std::min(filled, most));
  return read;
}

}  // namespace quarnel
