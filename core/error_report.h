// The bytes of the error report, the start-up failure report and the fatal
// start-up report, exactly as they go to standard output.
#pragma once

#include "core/byte_string.h"
#include "core/error_code.h"
#include "core/run_error.h"

namespace quarnel {

// True for the codes that are reported with the module name and location
// and may bring up the return prompt: the numbered errors, the break and
// the internal failures; start-up failures and fatal reports are not.
constexpr bool carriesLocation(ErrorCode code) { return code < err::StartupFailureGroup; }

// The location as nine characters: SSSS:OOOO in upper-case hexadecimal.
ByteString formatLocation(CallSite site);

// CR LF, the message, and for codes that carry a location
// " in module QUARNEL  at address SSSS:OOOO", then CR LF.
ByteString errorReport(ErrorCode code, CallSite site);

// CR LF "run-time error " and the two-line text of fatal report 0, 2 or 3.
// A number without a text of its own gives the lead-in alone.
ByteString fatalStartupReport(int number);

}  // namespace quarnel
