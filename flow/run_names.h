// The few things the run derives from what the user gives it: the option
// from the command line and the base name from the typed file name. (The
// board name is cut where the board file is laid out.)
#pragma once

#include "core/byte_string.h"

namespace quarnel {

// The command line after the program's name: the arguments joined by single
// blanks, as one command tail.
ByteString commandTail(int argc, const char* const* argv);

// "-nocompress" anywhere in the tail, in any case, even inside a longer word.
bool noCompressionRequested(const ByteString& tail);

// The typed file name folded to lower case and cut just before its first ".":
// the stem of both the image's and the board file's name. May be empty.
ByteString baseNameOf(const ByteString& typedFileName);

}  // namespace quarnel
