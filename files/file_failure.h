// How the file system's reasons for a failure (errno values) become the
// program's error numbers, for each kind of step on a file.
#pragma once

#include <string_view>

#include "core/error_code.h"

namespace quarnel {

enum class FileStep {
  Load,    // opening a screen image to load it
  Read,    // reading the image's header and data
  Create,  // finding, testing and creating an output file when it is opened
  Write,   // writing the buffer out and syncing it to the disk
  Commit,  // closing the file and putting it in the place of the old one
};

ErrorCode errorForFailure(FileStep step, int errnoValue);

// Raises the error of `step` for `errnoValue`, the system's reason kept with it.
[[noreturn]] void raiseFailure(FileStep step, int errnoValue);

// Writes all of `bytes` to `fd`, going on after interruptions. Returns
// err::None, or the error of the write step with errno left as the
// system's reason (a write that stores nothing counts as no room, ENOSPC).
ErrorCode writeEverything(int fd, std::string_view bytes);

}  // namespace quarnel
