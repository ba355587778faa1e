// The file system's reasons for a failure, as the errors the user reads.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "files/file_failure.h"

namespace quarnel {
namespace {

// A table of file steps and errno values is run through errorForFailure and the resulting error
// codes are compared. The step matters as much as the reason: ENOSPC means too many files on
// Create but a full disk on Write and Commit, so a case must name both.
struct FailureCase {
  const char* name;
  FileStep step;
  int errnoValue;
  ErrorCode expected;
};

class FailureMapping : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureMapping, GivesTheErrorTheUserShouldRead) {
  // The errno value is passed as an argument, so no real file has to fail for a case.
  EXPECT_EQ(errorForFailure(GetParam().step, GetParam().errnoValue), GetParam().expected);
}

// The cases named OtherReason show what a step falls back to: TooManyFiles for Create,
// PathFileAccessError for Write and Commit. A read-only medium and a plain denial stay apart:
// EROFS gives PermissionDenied on Create and Commit, while EACCES on Create and EPERM on Commit
// give PathFileAccessError. EIO is DeviceIoError both on Create and on Write.
INSTANTIATE_TEST_SUITE_P(
    Reasons, FailureMapping,
    ::testing::Values(FailureCase{"CreateMissingDirectory", FileStep::Create, ENOENT, err::PathNotFound},
                      FailureCase{"CreateFileInThePath", FileStep::Create, ENOTDIR, err::PathNotFound},
                      FailureCase{"CreateDenied", FileStep::Create, EACCES, err::PathFileAccessError},
                      FailureCase{"CreateReadOnlyMedium", FileStep::Create, EROFS, err::PermissionDenied},
                      FailureCase{"CreateBusy", FileStep::Create, ETXTBSY, err::PermissionDenied},
                      FailureCase{"CreateNoDescriptors", FileStep::Create, EMFILE, err::TooManyFiles},
                      FailureCase{"CreateNoEntryLeft", FileStep::Create, ENOSPC, err::TooManyFiles},
                      FailureCase{"CreateNoMemory", FileStep::Create, ENOMEM, err::OutOfMemory},
                      FailureCase{"CreateDeviceFailure", FileStep::Create, EIO, err::DeviceIoError},
                      FailureCase{"CreateOtherReason", FileStep::Create, EOVERFLOW, err::TooManyFiles},
                      FailureCase{"WriteNoSpace", FileStep::Write, ENOSPC, err::DiskFull},
                      FailureCase{"WriteQuota", FileStep::Write, EDQUOT, err::DiskFull},
                      FailureCase{"WriteSizeLimit", FileStep::Write, EFBIG, err::DiskFull},
                      FailureCase{"WriteDeviceFailure", FileStep::Write, EIO, err::DeviceIoError},
                      FailureCase{"WriteOtherReason", FileStep::Write, EBADF, err::PathFileAccessError},
                      FailureCase{"CommitNoSpace", FileStep::Commit, ENOSPC, err::DiskFull},
                      FailureCase{"CommitDenied", FileStep::Commit, EPERM, err::PathFileAccessError},
                      FailureCase{"CommitReadOnlyMedium", FileStep::Commit, EROFS, err::PermissionDenied},
                      FailureCase{"CommitOtherReason", FileStep::Commit, EXDEV, err::PathFileAccessError}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace quarnel
