// The endings share one tail: the files, then the return prompt when the
// code asks for it and a person is at the terminal, then the exit status.
#include "flow/ending.h"

#include <time.h>

#include <cerrno>

#include "core/error_report.h"
#include "core/message_catalogue.h"

namespace quarnel {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr long kPauseNanoseconds = 150'000'000;
constexpr int kSignalStatusBase = 128;

bool wantsReturnPrompt(ErrorCode code) { return code != err::None && carriesLocation(code); }

void writeText(Console& console, std::string_view text) { console.writeStream(ByteString(text)); }

// The pause and the discard come before the prompt shows, so that a key
// held down from before is dropped and a key pressed once the prompt can be
// seen always counts.
void returnPrompt(const EndingContext& context) {
  Console& console = context.console;
  writeText(console, kLineBreak);
  console.refresh();
  context.pause.pauseBriefly();
  console.discardTypedKeys();
  writeText(console, catalogueText(notice::HitAnyKey));
  try {
    console.waitKey();
  } catch (const QuietEnd& end) {
    // The terminal went away or a signal came: there is no one left to wait for.
    if (context.signalDuringPrompt != nullptr && end.signal != 0) *context.signalDuringPrompt = end.signal;
  }
  writeText(console, kLineBreak);
}

int commonEnding(const EndingContext& context, ErrorCode code, int status) {
  context.files.abandonAll();
  if (wantsReturnPrompt(code) && context.flags.interactive()) returnPrompt(context);
  context.console.refresh();
  return status;
}

}  // namespace

void SleepingPause::pauseBriefly() {
  timespec wait{0, kPauseNanoseconds};
  while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

int endNormally(const EndingContext& context) {
  try {
    context.files.closeAll();
  } catch (const RunError& error) {
    // The failing file is closed already; the others are dropped by the error end.
    return endAfterError(context, error);
  }
  return commonEnding(context, err::None, exit_status::Normal);
}

int endAfterError(const EndingContext& context, const RunError& error) {
  if (error.code() == err::Break) return endAfterBreak(context);
  if (!carriesLocation(error.code())) return endAfterStartupFailure(context, error.code());
  context.console.writeStream(errorReport(error.code(), error.site()));
  return commonEnding(context, error.code(), exit_status::Error);
}

int endAfterBreak(const EndingContext& context) {
  context.console.discardTypedKeys();
  writeText(context.console, catalogueText(notice::Break));
  return commonEnding(context, err::Break, exit_status::Break);
}

int endQuietly(const EndingContext& context, const QuietEnd& end) {
  const int status = end.signal != 0 ? kSignalStatusBase + end.signal : exit_status::Normal;
  return commonEnding(context, err::None, status);
}

int endAfterStartupFailure(const EndingContext& context, ErrorCode code) {
  context.console.writeStream(errorReport(code, CallSite{}));
  return commonEnding(context, code, exit_status::Error);
}

int endWithFatalReport(const EndingContext& context, int number) {
  context.console.writeStream(fatalStartupReport(number));
  const auto code = static_cast<ErrorCode>((group::FatalStartup << 8) | (number & 0xFF));
  return commonEnding(context, code, exit_status::Fatal);
}

}  // namespace quarnel
