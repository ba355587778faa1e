// The file name check: which names a file may have, and which file on this
// system a name stands for. The program's names are code page 437 bytes; the
// file system's names are UTF-8 and tell case apart, the program does not.
#pragma once

#include <string>

#include "screen/console.h"

namespace quarnel {

enum class NameUse {
  Listing,  // wildcards allowed in the last part; an empty name lists everything
  Loader,   // the image loader: a device name raises 5
  Output,   // opening for output: a device name raises 68
};

// Checks `name` and returns the path to hand to the file system, in UTF-8.
// Each part of the name that has no exact match on disk is matched without
// regard to case (an exact match wins, otherwise the first in byte order);
// for the listing the last part (the pattern) is returned unresolved.
// Raises 52, 5, 64 or 68 as the rules say; never touches anything but the
// directories that the name itself names.
std::string checkFileName(const ByteString& name, NameUse use);

}  // namespace quarnel
