// The one error type of the program. Every failing operation throws it; the
// top of the run catches it once and ends the program with its report.
#pragma once

#include <cstdint>
#include <exception>

#include "core/error_code.h"

namespace quarnel {

// The place in the program's own flow from which the failing operation was
// called, shown in the report as SSSS:OOOO.
struct CallSite {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
  friend bool operator==(const CallSite&, const CallSite&) = default;
};

// The flow marks each step it is about to take; an error raised anywhere
// below that step reports the step's call site. Kept here, at the bottom, so
// that every layer can raise errors without knowing the flow.
inline CallSite& markedCallSite() noexcept {
  static CallSite site;
  return site;
}
inline void markCallSite(CallSite site) noexcept { markedCallSite() = site; }

class RunError : public std::exception {
 public:
  explicit RunError(ErrorCode code) noexcept : code_(code), site_(markedCallSite()) {}
  RunError(ErrorCode code, CallSite site) noexcept : code_(code), site_(site) {}
  // A failure the system gave a reason for: its errno value.
  RunError(ErrorCode code, int systemError) noexcept : code_(code), site_(markedCallSite()), systemError_(systemError) {}

  ErrorCode code() const noexcept { return code_; }
  // The errno value the failure came from, 0 when the program refused by itself.
  int systemError() const noexcept { return systemError_; }
  CallSite site() const noexcept { return site_; }
  const char* what() const noexcept override { return "quarnel run-time error"; }

 private:
  ErrorCode code_;
  CallSite site_;
  int systemError_ = 0;
};

// Raising never returns to the caller.
[[noreturn]] inline void raise(ErrorCode code) { throw RunError(code); }

// Ends the run without an error: redirected input that has ended at the key
// wait, or a termination signal from outside (signal is then non-zero).
struct QuietEnd {
  int signal = 0;
};

}  // namespace quarnel
