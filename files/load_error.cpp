// The mapping from the system's reasons onto the errors of loading a file.
#include "files/load_error.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>

namespace quarnel {
namespace {

struct Reason {
  int errnoValue;
  ErrorCode code;
};

// Reasons not listed here, such as too many open files or a loop of
// symbolic links, give 53 "File not found".
constexpr std::array<Reason, 10> kOpenReasons = {{
    {ENOENT, err::FileNotFound},
    {ENOTDIR, err::PathNotFound},
    {EACCES, err::PathFileAccessError},
    {EPERM, err::PathFileAccessError},
    {EISDIR, err::PathFileAccessError},
    {ENAMETOOLONG, err::BadFileName},
    {EAGAIN, err::PermissionDenied},  // a lock held by another program
    {ETXTBSY, err::PermissionDenied},
    {ENOMEM, err::OutOfMemory},
    {EIO, err::DeviceIoError},
}};

bool directoryExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string parentOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

ErrorCode openErrorForLoading(int errnoValue, const std::string& path) {
  if (errnoValue == ENOENT && !directoryExists(parentOf(path))) return err::PathNotFound;
  for (const auto& reason : kOpenReasons)
    if (reason.errnoValue == errnoValue) return reason.code;
  return err::FileNotFound;
}

ErrorCode readErrorForLoading(int errnoValue) {
  return errnoValue == EIO ? err::DeviceIoError : err::BadFileMode;
}

}  // namespace quarnel
