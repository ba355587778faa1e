// Resource limits lowered for the length of a scope, then put back.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace quarnel::testing {

// The soft limit of `resource` set to `soft` while the object lives.
class ScopedLimit {
 public:
  ScopedLimit(int resource, rlim_t soft) : resource_(resource) {
    ::getrlimit(resource_, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = soft;
    ::setrlimit(resource_, &limit);
  }
  ~ScopedLimit() { ::setrlimit(resource_, &previous_); }
  ScopedLimit(const ScopedLimit&) = delete;
  ScopedLimit& operator=(const ScopedLimit&) = delete;

 private:
  int resource_;
  rlimit previous_{};
};

// A file size limit makes the kernel refuse writes past it, as a full disk
// would, without needing a file system of our own; SIGXFSZ is ignored
// meanwhile, so that the write fails instead of the process.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes) : handler_(std::signal(SIGXFSZ, SIG_IGN)), limit_(RLIMIT_FSIZE, bytes) {}
  ~ScopedFileSizeLimit() { std::signal(SIGXFSZ, handler_); }
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  void (*handler_)(int);  // first: the handler comes back after the limit
  ScopedLimit limit_;
};

}  // namespace quarnel::testing
