// The file name check: which names a file may have, and which file on this
// system a name stands for. The program's names are code page 437 bytes; the
// file system's names are UTF-8 and tell case apart, the program does not.
#pragma once

#include <string>
#include <string_view>

#include "core/byte_string.h"

namespace quarnel {

enum class NameUse {
  Listing,  // wildcards allowed in the last part; an empty name lists everything
  Loader,   // the image loader: a device name raises 5
  Output,   // opening for output: a device name raises 68
};

// What a checked name stands for.
struct CheckedName {
  // The absolute UTF-8 path of the directory that holds the file, with each
  // part spelt as it is found on disk ("/" for the root).
  std::string directory;
  // The file's own name as typed (program bytes); for the listing the
  // pattern, empty when every entry is meant.
  ByteString lastPart;
  // The absolute UTF-8 path to hand to the file system: the directory and
  // the last part, spelt as on disk when such a file exists. For the listing
  // the pattern is appended as typed.
  std::string path;
};

// Checks `name` and tells which file it stands for. "/" and "\" both
// separate directories; a name that does not begin with one of them is
// relative to the current directory. Each part of the name that has no exact
// match on disk is matched without regard to case (an exact match wins,
// otherwise the first in byte order); for the listing the last part (the
// pattern) is left unresolved.
// Raises 52, 5, 64 or 68 as the rules say; never touches anything but the
// directories that the name itself names.
CheckedName checkName(const ByteString& name, NameUse use);

// The path to hand to the file system: checkName(name, use).path.
std::string checkFileName(const ByteString& name, NameUse use);

// Whether a file's own name (the last part of a name that is loaded or
// written) may hold `byte`: not a control code, none of "+,:;<=>[]|, not a
// wildcard, not a separator. The dot has rules of its own (one at most,
// not first).
bool isNameByte(char byte);

// The directory that holds `path`: all before its last "/", "/" for a file
// in the root, "." for a name without any "/".
std::string parentDirectory(const std::string& path);

}  // namespace quarnel
