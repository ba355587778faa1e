// Start-up, the one catch of the run, and the ending. Whatever happens in
// the run, it comes back here as the one error type (or a quiet end), and
// the ending that fits it decides the exit status.
#include "flow/program.h"

#include <unistd.h>

#include <memory>
#include <new>
#include <optional>

#include "flow/conversion_run.h"
#include "flow/run_names.h"
#include "flow/ending.h"
#include "files/output_files.h"
#include "files/standard_streams.h"
#include "core/run_error.h"
#include "flow/startup.h"
#include "screen/console.h"
#include "screen/redirected_input.h"
#include "screen/redirected_output.h"
#include "screen/stream_encoding.h"
#include "screen/terminal/terminal.h"
#include "screen/terminal/terminal_signals.h"
#include "screen/text_screen.h"

namespace quarnel {
namespace {

// With standard output redirected nothing is drawn: the screen still holds
// what the run puts into it, but nobody is looking.
class NoDisplay final : public Display {
 public:
  void show(const TextScreen&, const CursorView&) override {}
  void beep() override {}
};

// The devices the console works with, chosen from the standard streams.
struct Devices {
  std::unique_ptr<Terminal> terminal;
  std::unique_ptr<Display> ownDisplay;
  std::unique_ptr<KeySource> ownKeys;
  std::unique_ptr<ByteSink> redirectedOutput;
  Display* display = nullptr;
  KeySource* keys = nullptr;
};

// The screen is drawn whenever a terminal is at hand, on standard output or,
// when only standard input is the terminal, on the controlling terminal so
// that the user sees the line being edited. Keys come from the terminal
// only when standard input is one; otherwise each byte of input is a key.
//
// Redirected streams carry text in the locale's encoding: UTF-8 in a UTF-8
// locale, the program's own bytes in any other.
Devices chooseDevices(const ConsoleFlags& flags) {
  Devices devices;
  const StreamEncoding encoding = StreamEncoding::Locale;
  if (flags.inputIsConsole || flags.outputIsConsole) devices.terminal = Terminal::takeOver(STDIN_FILENO, STDOUT_FILENO);
  if (devices.terminal) {
    devices.display = &devices.terminal->display();
  } else {
    devices.ownDisplay = std::make_unique<NoDisplay>();
    devices.display = devices.ownDisplay.get();
  }
  if (devices.terminal && devices.terminal->keysFromTerminal()) {
    devices.keys = &devices.terminal->keys();
  } else {
    // A signal that comes while a script's input is awaited does what it
    // would at the keyboard: a termination signal ends the run, a stop
    // hands the terminal back.
    Terminal* terminal = devices.terminal.get();
    const int wakeFd = terminal != nullptr ? terminal_signals::wakeFd() : -1;
    auto onSignal = [terminal] {
      if (terminal != nullptr) terminal->actOnSignals();
    };
    devices.ownKeys = std::make_unique<RedirectedInput>(STDIN_FILENO, onSignal, wakeFd, encoding);
    devices.keys = devices.ownKeys.get();
  }
  if (!flags.outputIsConsole) devices.redirectedOutput = std::make_unique<RedirectedOutput>(STDOUT_FILENO, encoding);
  return devices;
}

// Until the console exists there is nothing to report on, nor room to
// throw: running out of memory then hands the terminal back and writes the
// start-up failure to standard output as plain bytes, allocating nothing.
[[noreturn]] void outOfMemoryAtStartUp() {
  terminal_signals::handBackAtOnce();
  static constexpr char kReport[] = "\r\nOut of memory\r\n";
  [[maybe_unused]] auto ignored = ::write(STDOUT_FILENO, kReport, sizeof kReport - 1);
  ::_exit(exit_status::Error);
}

}  // namespace

int runProgram(int argc, const char* const* argv) {
  openClosedStandardStreams();
  // A reader that goes away must not kill the run: failed writes of
  // redirected output are ignored instead. A write past the file size limit
  // is reported as "Disk full" instead of killing the run halfway through a save.
  failWritesInsteadOfDying();
  std::set_new_handler(outOfMemoryAtStartUp);
  const ConsoleFlags flags = detectConsoleFlags();
  const ByteString tail = commandTail(argc, argv);

  std::optional<TextScreen> screen;
  std::optional<OutputFiles> files;
  screen.emplace();
  files.emplace();
  Devices devices = chooseDevices(flags);

  Console console(*screen, *devices.display, *devices.keys, devices.redirectedOutput.get());
  // From here on a failed allocation is a run-time error like any other.
  std::set_new_handler(nullptr);
  SleepingPause pause;
  int status = exit_status::Normal;
  int endingSignal = 0;
  EndingContext ending{console, *files, flags, pause, &endingSignal};

  // Whether the ending printed a report (an error or a break).
  bool reported = false;
  try {
    try {
      runConversion(console, *files, tail);
      status = endNormally(ending);
      reported = status != exit_status::Normal;  // the last close failed
    } catch (const std::bad_alloc&) {
      raise(err::OutOfMemory);
    }
  } catch (const RunError& error) {
    status = endAfterError(ending, error);
    reported = true;
  } catch (const QuietEnd& end) {
    endingSignal = end.signal;
    status = endQuietly(ending, end);
  }

  // The terminal shows the final screen before it is handed back.
  console.refresh();
  if (devices.redirectedOutput) devices.redirectedOutput->flush();
  // The terminal keeps its own undo list of every change it made. A report
  // stays readable on the shell's screen once the alternate one is left.
  if (devices.terminal) {
    if (reported) devices.terminal->keepFinalScreen();
    devices.terminal->restore();
  }

  // A termination signal that came while the run was busy is acted on now.
  if (endingSignal == 0) endingSignal = Terminal::pendingSignal();
  // Die of the signal that ended the run, as the shell expects.
  if (endingSignal != 0) Terminal::endBySignal(endingSignal);
  return status;
}

}  // namespace quarnel
