// Reading a file that must be an ordinary one: opened without waiting, so
// that a pipe or a device is refused by its kind instead of waited for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quarnel {

struct RegularFileRead {
  enum class Failure {
    none,
    open,        // the file could not be opened (`reason` says why)
    status,      // its kind and size could not be looked up (`reason`)
    folder,      // it is a folder
    notRegular,  // it is a pipe, a device or a socket
    read,        // a read failed (`reason`)
  };
  Failure failure = Failure::none;
  int reason = 0;                   // the errno value of the failing step
  std::vector<std::uint8_t> bytes;  // the file's first bytes, at most `most`
  bool longer = false;              // the file holds more than `most` bytes
};

// Reads the file at `path` to its end or to `most` bytes, whichever comes
// first. A file that grows while it is read is taken as it is then.
RegularFileRead readRegularFile(const std::string& path, std::size_t most);

}  // namespace quarnel
