// The few facts about the file system that the file operations ask for:
// the current directory and the space left for the user on a disk.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quarnel {

// The absolute UTF-8 path of the current directory, or nothing when the
// system cannot tell it (for instance when it has been removed).
std::optional<std::string> currentDirectory();

// The free space of the file system that holds a directory. An interface so
// that a listing can be shown with a known number.
class DiskSpace {
 public:
  virtual ~DiskSpace() = default;
  // Bytes that the user may still write there; 0 when the system cannot tell.
  virtual std::uint64_t bytesFree(const std::string& directory) const = 0;
};

// The system's own answer (statvfs: blocks available to the user).
const DiskSpace& systemDiskSpace();

}  // namespace quarnel
