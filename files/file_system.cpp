// The current directory and free space, from the POSIX calls.
#include "files/file_system.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace quarnel {

std::optional<std::string> currentDirectory() {
  std::vector<char> buffer(256);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
  std::string path(buffer.data());
  // Linux marks a directory that is no longer reachable this way.
  if (path.empty() || path.front() != '/') return std::nullopt;
  return path;
}

namespace {

class SystemDiskSpace final : public DiskSpace {
 public:
  std::uint64_t bytesFree(const std::string& directory) const override {
    struct statvfs info {};
    if (::statvfs(directory.c_str(), &info) != 0) return 0;
    return static_cast<std::uint64_t>(info.f_bavail) * static_cast<std::uint64_t>(info.f_frsize);
  }
};

}  // namespace

const DiskSpace& systemDiskSpace() {
  static const SystemDiskSpace space;
  return space;
}

}  // namespace quarnel
