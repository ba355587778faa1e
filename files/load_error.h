// Why a file to load could not be opened or read, as the program's error
// numbers: the system's reasons (errno values) mapped by one table.
#pragma once

#include <string>

#include "core/error_code.h"

namespace quarnel {

// The error for a failed open of `path` (an absolute path) for loading. A
// missing file gives 53, but 76 when the directory that should hold it is
// missing too.
ErrorCode openErrorForLoading(int errnoValue, const std::string& path);

// The error for a failed read of a file being loaded: 57 for a failure of
// the device, 54 for any other.
ErrorCode readErrorForLoading(int errnoValue);

}  // namespace quarnel
