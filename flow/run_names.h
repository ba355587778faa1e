// The few things the run derives from what the user gives it: the option
// from the command line and the base name from the typed file name. (The
// board name is cut where the board file is laid out.)
#pragma once

#include <string>

namespace quarnel {

using ByteString = std::string;

// The command line after the program's name: the arguments joined by single
// blanks, as one command tail.
ByteString commandTail(int argc, const char* const* argv);

// "-nocompress" anywhere in the tail, in any case, even inside a longer word.
bool noCompressionRequested(const ByteString& tail);

// Bytes A-Z become a-z; every other byte stays.
ByteString foldToLowerCase(ByteString text);

// The typed file name folded to lower case and cut just before its first ".":
// the stem of both the image's and the board file's name. May be empty.
ByteString baseNameOf(const ByteString& typedFileName);

}  // namespace quarnel
