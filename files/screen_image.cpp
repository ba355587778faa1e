// The image loader: the file read whole (a screen image holds at most
// 64 KiB of data), its header decoded, and the data bytes that fall inside
// the text screen landed there.
#include "files/screen_image.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include "core/byte_string.h"
#include "core/run_error.h"
#include "files/file_failure.h"
#include "files/file_name.h"
#include "files/regular_file.h"

namespace quarnel {
namespace {

bool isDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A missing file in a directory that is missing too is a missing path.
[[noreturn]] void raiseOpenFailure(int reason, const std::string& path) {
  if (reason == ENOENT && !isDirectory(parentDirectory(path))) raise(err::PathNotFound);
  raise(errorForFailure(FileStep::Load, reason));
}

// The most bytes a screen image can use: its header and the longest data
// its length field can give.
constexpr std::size_t kLongestScreenImage = kScreenImageHeaderBytes + 0xFFFF;

}  // namespace

ScreenImageHeader decodeScreenImageHeader(const std::uint8_t (&bytes)[kScreenImageHeaderBytes]) {
  return ScreenImageHeader{bytes[0], wordAt(bytes + 1), wordAt(bytes + 3), wordAt(bytes + 5)};
}

ByteString encodeScreenImageHeader(const ScreenImageHeader& header) {
  ByteString bytes(1, byteChar(header.marker));
  appendWord(bytes, header.loadSegment);
  appendWord(bytes, header.loadOffset);
  appendWord(bytes, header.dataLength);
  return bytes;
}

ScreenImagePlacement placeScreenImageData(const ScreenImageHeader& header) {
  // Where the data would start, counted from the first screen byte; the data
  // splits into bytes before the screen, bytes in it and bytes after it.
  const std::int64_t start =
      std::int64_t{header.loadSegment} * 16 + header.loadOffset - kTextScreenAddress;
  const std::int64_t length = header.dataLength;
  const std::int64_t before = std::clamp<std::int64_t>(-start, 0, length);
  const std::int64_t inside = std::clamp<std::int64_t>(kScreenBytes - start, 0, length) - before;
  const std::int64_t landing = std::max<std::int64_t>(inside, 0);
  return {before, landing, start + before, length - before - landing};
}

LandedScreenImage landScreenImage(TextScreen& screen, std::span<const std::uint8_t> file) {
  std::uint8_t headerBytes[kScreenImageHeaderBytes];
  std::copy_n(file.begin(), kScreenImageHeaderBytes, headerBytes);
  LandedScreenImage landed;
  landed.header = decodeScreenImageHeader(headerBytes);
  landed.place = placeScreenImageData(landed.header);
  landed.dataPresent = file.size() - kScreenImageHeaderBytes;
  const auto before = static_cast<std::size_t>(landed.place.before);
  const std::size_t present = landed.dataPresent;
  const std::size_t landing =
      std::min(static_cast<std::size_t>(landed.place.landing), present - std::min(present, before));
  std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(kScreenImageHeaderBytes + before), landing,
              screen.bytes().begin() + landed.place.landAt);
  return landed;
}

void loadScreenImage(TextScreen& screen, const ByteString& name) {
  loadScreenImageFile(screen, checkFileName(name, NameUse::Loader));
}

void loadScreenImageFile(TextScreen& screen, const std::string& path) {
  using Failure = RegularFileRead::Failure;
  const RegularFileRead file = readRegularFile(path, kLongestScreenImage);
  switch (file.failure) {
    case Failure::none: break;
    case Failure::open:
    case Failure::status: raiseOpenFailure(file.reason, path);
    // Only an ordinary file holds an image; a directory, a FIFO or a device
    // exists but may not be loaded.
    case Failure::folder:
    case Failure::notRegular: raise(err::PathFileAccessError);
    case Failure::read: raise(errorForFailure(FileStep::Read, file.reason));
  }
  if (file.bytes.size() < static_cast<std::size_t>(kScreenImageHeaderBytes)) raise(err::BadFileMode);
  // The data bytes that are there land; a file shorter than its header says
  // is an error once they have.
  const LandedScreenImage landed = landScreenImage(screen, file.bytes);
  if (landed.dataPresent < landed.header.dataLength) raise(err::BadFileMode);
}

}  // namespace quarnel
