// The errno mapping as one table with a column per step. A reason that a
// step's column leaves empty gets that step's own answer for the unexpected.
#include "files/file_failure.h"

#include <unistd.h>

#include <cerrno>

#include "core/run_error.h"

namespace quarnel {
namespace {

constexpr ErrorCode kNo = err::None;  // no answer of its own in this step

struct FailureRow {
  int errnoValue;
  ErrorCode load, read, create, write, commit;
};

// Loading: a missing file, a missing directory on the way, denied access or
// a lock. Creating: a missing directory, denied access, a read-only medium
// or a lock, a directory without room or no more descriptors. Writing: no
// room (a full disk, a quota or a size limit), a failing device, a medium
// that turned read-only or a lock. Committing: late reports of no room or a
// failing device, or a directory that changed under the file.
constexpr FailureRow kRows[] = {
    // errno        load                    read               create                  write                   commit
    {ENOENT,        err::FileNotFound,        kNo,               err::PathNotFound,        kNo,                    err::PathNotFound},
    {ENOTDIR,       err::PathNotFound,        kNo,               err::PathNotFound,        kNo,                    err::PathNotFound},
    {EACCES,        err::PathFileAccessError, kNo,               err::PathFileAccessError, kNo,                    err::PathFileAccessError},
    {EPERM,         err::PathFileAccessError, kNo,               err::PathFileAccessError, kNo,                    err::PathFileAccessError},
    {EISDIR,        err::PathFileAccessError, kNo,               err::PathFileAccessError, kNo,                    kNo},
    {ELOOP,         kNo,                      kNo,               err::PathFileAccessError, kNo,                    kNo},
    {EROFS,         kNo,                      kNo,               err::PermissionDenied,    err::PermissionDenied,  err::PermissionDenied},
    {ETXTBSY,       err::PermissionDenied,    kNo,               err::PermissionDenied,    kNo,                    err::PermissionDenied},
    {EAGAIN,        err::PermissionDenied,    kNo,               err::PermissionDenied,    err::PermissionDenied,  kNo},
    {EBUSY,         kNo,                      kNo,               err::PermissionDenied,    kNo,                    err::PermissionDenied},
    {ENOSPC,        kNo,                      kNo,               err::TooManyFiles,        err::DiskFull,          err::DiskFull},
    {EDQUOT,        kNo,                      kNo,               err::TooManyFiles,        err::DiskFull,          err::DiskFull},
    {EFBIG,         kNo,                      kNo,               kNo,                      err::DiskFull,          kNo},
    {EMFILE,        kNo,                      kNo,               err::TooManyFiles,        kNo,                    kNo},
    {ENFILE,        kNo,                      kNo,               err::TooManyFiles,        kNo,                    kNo},
    {ENOMEM,        err::OutOfMemory,         kNo,               err::OutOfMemory,         kNo,                    kNo},
    {ENAMETOOLONG,  err::BadFileName,         kNo,               err::BadFileName,         kNo,                    kNo},
    {EIO,           err::DeviceIoError,       err::DeviceIoError, err::DeviceIoError,      err::DeviceIoError,     err::DeviceIoError},
    {ENXIO,         kNo,                      kNo,               err::DeviceUnavailable,   kNo,                    kNo},
    {ENODEV,        kNo,                      kNo,               err::DeviceUnavailable,   kNo,                    kNo},
};

// The answer for a reason that the step's column does not name: a file to
// load that cannot be opened for a reason of its own is not found; a short
// or failing read is a bad file mode; an output file that cannot be made
// is one file too many; a write or commit that fails oddly is an access error.
constexpr ErrorCode otherwise(FileStep step) {
  switch (step) {
    case FileStep::Load: return err::FileNotFound;
    case FileStep::Read: return err::BadFileMode;
    case FileStep::Create: return err::TooManyFiles;
    case FileStep::Write:
    case FileStep::Commit: return err::PathFileAccessError;
  }
  return err::PathFileAccessError;
}

constexpr ErrorCode answerIn(const FailureRow& row, FileStep step) {
  switch (step) {
    case FileStep::Load: return row.load;
    case FileStep::Read: return row.read;
    case FileStep::Create: return row.create;
    case FileStep::Write: return row.write;
    case FileStep::Commit: return row.commit;
  }
  return err::None;
}

}  // namespace

ErrorCode errorForFailure(FileStep step, int errnoValue) {
  for (const FailureRow& row : kRows) {
    if (row.errnoValue != errnoValue) continue;
    const ErrorCode code = answerIn(row, step);
    return code != err::None ? code : otherwise(step);
  }
  return otherwise(step);
}

void raiseFailure(FileStep step, int errnoValue) { throw RunError(errorForFailure(step, errnoValue), errnoValue); }

ErrorCode writeEverything(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errorForFailure(FileStep::Write, errno);
    if (written == 0) {
      errno = ENOSPC;
      return errorForFailure(FileStep::Write, errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return err::None;
}

}  // namespace quarnel
