// Input files, read by the file layer's reader of regular files, with
// what stopped a read said as an art file's error.
#include "art/command/input_file.h"

#include <cstring>

#include "art/formats/art_file.h"
#include "files/regular_file.h"

namespace quarnel {
namespace {

[[noreturn]] void failWith(const char* what, int errnoValue) {
  throw ArtError(std::string(what) + ": " + std::strerror(errnoValue));
}

}  // namespace

InputFile readInputFile(const std::string& path, std::size_t limit) {
  using Failure = RegularFileRead::Failure;
  RegularFileRead read = readRegularFile(path, limit);
  switch (read.failure) {
    case Failure::none: break;
    case Failure::open: failWith("cannot open", read.reason);
    case Failure::status:
    case Failure::read: failWith("cannot read", read.reason);
    case Failure::folder: throw ArtError("is a folder, not a file");
    case Failure::notRegular: throw ArtError("not a regular file");
  }
  if (read.longer)
    throw ArtError("larger than " + std::to_string(limit / (1024 * 1024)) + " MiB, more than any art file");
  return {path, std::move(read.bytes)};
}

}  // namespace quarnel
