// Error codes: the high byte is the message group, the low byte the number.
// The numbered run-time errors 1-255 have group 0.
#pragma once

#include <cstdint>

namespace quarnel {

using ErrorCode = std::uint16_t;

namespace err {
inline constexpr ErrorCode None = 0;
inline constexpr ErrorCode IllegalFunctionCall = 5;
inline constexpr ErrorCode OutOfMemory = 7;
inline constexpr ErrorCode DeviceTimeout = 24;
inline constexpr ErrorCode DeviceFault = 25;
inline constexpr ErrorCode OutOfPaper = 27;
inline constexpr ErrorCode BadFileNameOrNumber = 52;
inline constexpr ErrorCode FileNotFound = 53;
inline constexpr ErrorCode BadFileMode = 54;
inline constexpr ErrorCode FileAlreadyOpen = 55;
inline constexpr ErrorCode DeviceIoError = 57;
inline constexpr ErrorCode DiskFull = 61;
inline constexpr ErrorCode InputPastEndOfFile = 62;
inline constexpr ErrorCode BadFileName = 64;
inline constexpr ErrorCode TooManyFiles = 67;
inline constexpr ErrorCode DeviceUnavailable = 68;
inline constexpr ErrorCode PermissionDenied = 70;
inline constexpr ErrorCode DiskNotReady = 71;
inline constexpr ErrorCode DiskMediaError = 72;
inline constexpr ErrorCode PathFileAccessError = 75;
inline constexpr ErrorCode PathNotFound = 76;
inline constexpr ErrorCode UnprintableError = 255;

// The break (Ctrl-C during a line read) ends the run like an error with this code.
inline constexpr ErrorCode Break = 0x800D;
// Internal failures, reported like numbered errors.
inline constexpr ErrorCode StringSpaceCorrupt = 0x9000;
inline constexpr ErrorCode OutOfStackSpace = 0x9007;
// Start-up failures: reported without location and without the return prompt.
inline constexpr ErrorCode StartupFailureGroup = 0x9800;
inline constexpr ErrorCode RequiresNewerSystem = 0x9800;
inline constexpr ErrorCode StartupOutOfMemory = 0x9802;
}  // namespace err

}  // namespace quarnel
