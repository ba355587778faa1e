// Every way the run ends: the normal end, the error end, the break end, the
// quiet end and the fatal start-up report, with the exit status of each.
//
// Who does what: the program's entry catches the one RunError (or QuietEnd)
// and calls one of these with the console still taken over. They close or
// drop the output files, write the report through Console::writeStream,
// show the return prompt and wait for its key when both standard input and
// output are the terminal, and return the exit status. Handing the terminal
// back (raw mode, cursor) stays with the caller, after they return.
#pragma once

#include "files/output_files.h"
#include "core/run_error.h"
#include "screen/console.h"

namespace quarnel {

namespace exit_status {
inline constexpr int Normal = 0;   // a conversion done, or the quiet end
inline constexpr int Error = 1;    // a run-time error or a start-up failure
inline constexpr int Break = 130;  // Ctrl-C or Ctrl-Break at a line read
inline constexpr int Fatal = 255;  // a fatal start-up report
}  // namespace exit_status

// The short pause before the return prompt's key wait, so that a key held
// down from before is not taken for the answer.
class Pause {
 public:
  virtual ~Pause() = default;
  virtual void pauseBriefly() = 0;
};

// The real pause: a fraction of a second of sleep.
class SleepingPause final : public Pause {
 public:
  void pauseBriefly() override;
};

// Whether standard input and standard output are the terminal, noted once
// at start; the return prompt needs both.
struct ConsoleFlags {
  bool inputIsConsole = false;
  bool outputIsConsole = false;
  bool interactive() const { return inputIsConsole && outputIsConsole; }
};

struct EndingContext {
  Console& console;
  OutputFiles& files;
  ConsoleFlags flags;
  Pause& pause;
  // When given, receives the signal that cut the return prompt's key wait
  // short (a QuietEnd from the keys), so that the caller can end by it.
  int* signalDuringPrompt = nullptr;
};

// The last step of a good run. Files still open are closed and put in place;
// should that fail, the run ends as after that error instead.
int endNormally(const EndingContext& context);

// Ends after any RunError: a numbered error or internal failure gets the
// located report and the return prompt; the break code gets the break end;
// a start-up failure gets its report without location and no prompt. Files
// still open are dropped, so what they were to replace stays as it was.
int endAfterError(const EndingContext& context, const RunError& error);

// Ctrl-C at a line read, after the cursor has been put after the typed text:
// "*Break*" there, then the return prompt when interactive.
int endAfterBreak(const EndingContext& context);

// Redirected input that ended at the key wait, or a signal from outside:
// nothing is printed; files are dropped. 0, or 128 + the signal.
int endQuietly(const EndingContext& context, const QuietEnd& end);

// A start-up failure (code 0x9800 and above): CR LF, the text, CR LF.
int endAfterStartupFailure(const EndingContext& context, ErrorCode code);

// Fatal start-up report 0, 2 or 3 ("run-time error R6000" ...), exit 255.
int endWithFatalReport(const EndingContext& context, int number);

}  // namespace quarnel
