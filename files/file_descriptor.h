// A file descriptor that is closed when its holder goes.
#pragma once

#include <unistd.h>

namespace quarnel {

class FileDescriptor {
 public:
  // `fd` may be -1 (an open that failed): nothing is closed then.
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace quarnel
