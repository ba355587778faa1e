// The old bytes of a file that is rewritten in place, kept until the new
// bytes are complete so that any failure can put the file back as it was:
// in a copy beside the file when its folder allows one, else in memory.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace quarnel {

class KeptBytes {
 public:
  // Keeps every byte of `fd` (open for reading), copying it into a new file
  // in the folder `dirFd` or, failing that, into memory. Raises 7 when
  // neither has room, or the error for a failing read; the file itself is
  // not touched.
  static std::unique_ptr<KeptBytes> keep(int fd, int dirFd);

  ~KeptBytes();
  KeptBytes(const KeptBytes&) = delete;
  KeptBytes& operator=(const KeptBytes&) = delete;

  // Writes the old bytes back into `fd` and cuts it to their length, then
  // syncs it. False when that fails; the copy beside then stays on disk, so
  // that the old bytes are not lost.
  bool putBack(int fd) noexcept;

  // The new bytes are complete: the copy is no longer needed.
  void release() noexcept;

 private:
  KeptBytes() = default;

  off_t size_ = 0;
  std::string inMemory_;
  int dirFd_ = -1;
  int copyFd_ = -1;  // the copy beside, when there is one
  std::string copyName_;
  bool lost_ = false;  // putting back failed: the copy must stay
};

}  // namespace quarnel
