// Input files on POSIX: opened without waiting (a pipe or device is refused
// by its kind, never read), checked, then read to the end.
#include "art/command/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "art/formats/art_file.h"

namespace quarnel {
namespace {

class OpenedFile {
 public:
  explicit OpenedFile(int fd) : fd_(fd) {}
  ~OpenedFile() { ::close(fd_); }
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

[[noreturn]] void tooLarge(std::size_t limit) {
  throw ArtError("larger than " + std::to_string(limit / (1024 * 1024)) + " MiB, more than any art file");
}

[[noreturn]] void failWith(const char* what, int errnoValue) {
  throw ArtError(std::string(what) + ": " + std::strerror(errnoValue));
}

}  // namespace

InputFile readInputFile(const std::string& path, std::size_t limit) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) failWith("cannot open", errno);
  const OpenedFile file(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) failWith("cannot read", errno);
  if (S_ISDIR(info.st_mode)) throw ArtError("is a folder, not a file");
  if (!S_ISREG(info.st_mode)) throw ArtError("not a regular file");
  if (static_cast<std::uintmax_t>(info.st_size) > limit) tooLarge(limit);

  InputFile input;
  input.path = path;
  // A byte more than measured: a read that comes back short of it is the
  // end of a regular file, so no read past the end is needed to tell it.
  input.bytes.resize(std::min(limit + 1, static_cast<std::size_t>(info.st_size) + 1));
  std::size_t filled = 0;
  for (;;) {
    if (filled == input.bytes.size()) {
      // The file may have grown since it was measured; take what it holds now, up to the limit.
      if (filled >= limit + 1) break;
      input.bytes.resize(std::min(limit + 1, filled + 4096));
    }
    const ssize_t count = ::read(fd, input.bytes.data() + filled, input.bytes.size() - filled);
    if (count < 0) {
      if (errno == EINTR) continue;
      failWith("cannot read", errno);
    }
    const bool shortRead = static_cast<std::size_t>(count) < input.bytes.size() - filled;
    filled += static_cast<std::size_t>(count);
    if (shortRead) break;
  }
  if (filled > limit) tooLarge(limit);
  input.bytes.resize(filled);
  return input;
}

}  // namespace quarnel
