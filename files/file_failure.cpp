// The errno mapping as one table per step; the first row that matches wins,
// and each step has its own answer for a reason that no row names.
#include "files/file_failure.h"

#include <cerrno>
#include <span>

namespace quarnel {
namespace {

struct FailureRow {
  int errnoValue;
  ErrorCode code;
};

// Opening: a missing directory, denied access, a read-only medium or a lock,
// a directory without room or no more descriptors.
constexpr FailureRow kCreateRows[] = {
    {ENOENT, err::PathNotFound},        {ENOTDIR, err::PathNotFound},
    {EACCES, err::PathFileAccessError}, {EPERM, err::PathFileAccessError},
    {EISDIR, err::PathFileAccessError}, {ELOOP, err::PathFileAccessError},
    {EROFS, err::PermissionDenied},     {ETXTBSY, err::PermissionDenied},
    {EAGAIN, err::PermissionDenied},    {EBUSY, err::PermissionDenied},
    {ENOSPC, err::TooManyFiles},        {EDQUOT, err::TooManyFiles},
    {EMFILE, err::TooManyFiles},        {ENFILE, err::TooManyFiles},
    {ENOMEM, err::OutOfMemory},         {ENAMETOOLONG, err::BadFileName},
    {EIO, err::DeviceIoError},          {ENXIO, err::DeviceUnavailable},
    {ENODEV, err::DeviceUnavailable},
};

// Writing: no room (a full disk, a quota or a size limit), a failing device,
// a medium that turned read-only or a lock.
constexpr FailureRow kWriteRows[] = {
    {ENOSPC, err::DiskFull},        {EDQUOT, err::DiskFull},      {EFBIG, err::DiskFull},
    {EIO, err::DeviceIoError},      {EROFS, err::PermissionDenied}, {EAGAIN, err::PermissionDenied},
};

// Closing and replacing: late reports of no room or a failing device, or a
// directory that changed under the file.
constexpr FailureRow kCommitRows[] = {
    {ENOSPC, err::DiskFull},            {EDQUOT, err::DiskFull},
    {EIO, err::DeviceIoError},          {EROFS, err::PermissionDenied},
    {EBUSY, err::PermissionDenied},     {ETXTBSY, err::PermissionDenied},
    {EACCES, err::PathFileAccessError}, {EPERM, err::PathFileAccessError},
    {ENOENT, err::PathNotFound},        {ENOTDIR, err::PathNotFound},
};

struct StepTable {
  std::span<const FailureRow> rows;
  ErrorCode otherwise;
};

StepTable tableFor(FileStep step) {
  switch (step) {
    case FileStep::Create: return {kCreateRows, err::TooManyFiles};
    case FileStep::Write: return {kWriteRows, err::PathFileAccessError};
    case FileStep::Commit: return {kCommitRows, err::PathFileAccessError};
  }
  return {kCommitRows, err::PathFileAccessError};
}

}  // namespace

ErrorCode errorForFailure(FileStep step, int errnoValue) {
  const StepTable table = tableFor(step);
  for (const FailureRow& row : table.rows) {
    if (row.errnoValue == errnoValue) return row.code;
  }
  return table.otherwise;
}

}  // namespace quarnel
