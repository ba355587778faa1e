// How the file system's reasons for a failure (errno values) become the
// program's error numbers, for each kind of step on an output file.
#pragma once

#include "core/error_code.h"

namespace quarnel {

enum class FileStep {
  Create,  // finding, testing and creating the file when it is opened
  Write,   // writing the buffer out and syncing it to the disk
  Commit,  // closing the file and putting it in the place of the old one
};

ErrorCode errorForFailure(FileStep step, int errnoValue);

}  // namespace quarnel
