// The image loader: header first, then the data straight into the screen.
#include "files/screen_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>

#include "core/run_error.h"
#include "files/file_failure.h"
#include "files/file_name.h"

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

// The open file, closed on every way out, the raised errors included.
class ImageFile {
 public:
  explicit ImageFile(const std::string& path) {
    // Non-blocking, so that a FIFO or a device is refused instead of waited for.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) raiseOpenFailure(errno, path);
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
      const int reason = errno;
      ::close(fd_);
      raiseOpenFailure(reason, path);
    }
    // Only an ordinary file holds an image; a directory, a FIFO or a device
    // exists but may not be loaded.
    if (!S_ISREG(info.st_mode)) {
      ::close(fd_);
      raise(err::PathFileAccessError);
    }
  }
  ~ImageFile() { ::close(fd_); }
  ImageFile(const ImageFile&) = delete;
  ImageFile& operator=(const ImageFile&) = delete;

  // Reads `count` bytes into `target`, or raises once the file has no more.
  void readExactly(std::uint8_t* target, std::size_t count) {
    while (count > 0) {
      const ssize_t got = ::read(fd_, target, count);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) raise(errorForFailure(FileStep::Read, errno));
      if (got == 0) raise(err::BadFileMode);
      target += got;
      count -= static_cast<std::size_t>(got);
    }
  }

  // Reads and drops `count` bytes that have no place in the screen.
  void skip(std::size_t count) {
    std::array<std::uint8_t, 4096> scratch{};
    while (count > 0) {
      const std::size_t piece = std::min(count, scratch.size());
      readExactly(scratch.data(), piece);
      count -= piece;
    }
  }

 private:
  int fd_ = -1;
};

}  // namespace

ScreenImageHeader decodeScreenImageHeader(const std::uint8_t (&bytes)[kScreenImageHeaderBytes]) {
  auto word = [&](int at) { return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8)); };
  return ScreenImageHeader{bytes[0], word(1), word(3), word(5)};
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

void loadScreenImage(TextScreen& screen, const ByteString& name) {
  loadScreenImageFile(screen, checkFileName(name, NameUse::Loader));
}

void loadScreenImageFile(TextScreen& screen, const std::string& path) {
  ImageFile file(path);

  std::uint8_t headerBytes[kScreenImageHeaderBytes];
  file.readExactly(headerBytes, sizeof headerBytes);
  const ScreenImageHeader header = decodeScreenImageHeader(headerBytes);

  const ScreenImagePlacement place = placeScreenImageData(header);
  file.skip(static_cast<std::size_t>(place.before));
  if (place.landing > 0)
    file.readExactly(screen.bytes().data() + place.landAt, static_cast<std::size_t>(place.landing));
  file.skip(static_cast<std::size_t>(place.after));
}

}  // namespace quarnel
