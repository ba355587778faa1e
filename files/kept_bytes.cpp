// Copying the old bytes aside and back, a block at a time.
#include "files/kept_bytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <new>

#include "core/run_error.h"
#include "files/file_failure.h"
#include "files/temporary_file.h"

namespace quarnel {
namespace {

constexpr std::size_t kBlock = 64 * 1024;

// Reads up to `count` bytes at `offset`; -1 on failure.
ssize_t readAt(int fd, char* into, std::size_t count, off_t offset) {
  for (;;) {
    const ssize_t got = ::pread(fd, into, count, offset);
    if (got >= 0 || errno != EINTR) return got;
  }
}

bool writeAt(int fd, const char* bytes, std::size_t count, off_t offset) {
  while (count > 0) {
    const ssize_t put = ::pwrite(fd, bytes, count, offset);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes += put;
    count -= static_cast<std::size_t>(put);
    offset += put;
  }
  return true;
}

// Copies `size` bytes from `from` to `to`, both from offset 0.
bool copyBytes(int from, int to, off_t size) {
  std::array<char, kBlock> block{};
  for (off_t at = 0; at < size;) {
    const ssize_t got = readAt(from, block.data(), block.size(), at);
    if (got <= 0) return false;
    if (!writeAt(to, block.data(), static_cast<std::size_t>(got), at)) return false;
    at += got;
  }
  return true;
}

// File systems that cannot sync say so; that is no failure of the file.
bool synced(int fd) { return ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP; }

}  // namespace

std::unique_ptr<KeptBytes> KeptBytes::keep(int fd, int dirFd) {
  std::unique_ptr<KeptBytes> kept;
  try {
    kept.reset(new KeptBytes());
  } catch (const std::bad_alloc&) {
    raise(err::OutOfMemory);
  }
  const off_t size = ::lseek(fd, 0, SEEK_END);
  if (size < 0 || ::lseek(fd, 0, SEEK_SET) != 0) raiseFailure(FileStep::Create, errno);
  kept->size_ = size;
  kept->dirFd_ = dirFd;

  // Beside the file first: it survives a crash of the run, and costs no memory.
  std::string name;
  const int copy = createTemporaryFile(dirFd, name);
  if (copy >= 0) {
    if (copyBytes(fd, copy, size) && synced(copy)) {
      kept->copyFd_ = copy;
      kept->copyName_ = std::move(name);
      return kept;
    }
    ::close(copy);
    ::unlinkat(dirFd, name.c_str(), 0);
  }

  try {
    kept->inMemory_.resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    raise(err::OutOfMemory);
  } catch (const std::length_error&) {
    raise(err::OutOfMemory);
  }
  for (off_t at = 0; at < size;) {
    const ssize_t got = readAt(fd, kept->inMemory_.data() + at, static_cast<std::size_t>(size - at), at);
    if (got < 0) raiseFailure(FileStep::Create, errno);
    if (got == 0) {
      // Cut short meanwhile by someone else: what there was is what is kept.
      kept->inMemory_.resize(static_cast<std::size_t>(at));
      kept->size_ = at;
      break;
    }
    at += got;
  }
  return kept;
}

KeptBytes::~KeptBytes() { release(); }

bool KeptBytes::putBack(int fd) noexcept {
  const bool back = copyFd_ >= 0 ? copyBytes(copyFd_, fd, size_)
                                 : writeAt(fd, inMemory_.data(), inMemory_.size(), 0);
  lost_ = !(back && ::ftruncate(fd, size_) == 0 && synced(fd));
  return !lost_;
}

void KeptBytes::release() noexcept {
  if (copyFd_ < 0) return;
  ::close(copyFd_);
  copyFd_ = -1;
  if (!lost_) ::unlinkat(dirFd_, copyName_.c_str(), 0);
}

}  // namespace quarnel
