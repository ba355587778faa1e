// Start-up, the one catch of the run, and the ending. Whatever happens in
// the run, it comes back here as the one error type (or a quiet end), and
// the ending that fits it decides the exit status.
#include "flow/program.h"

#include <unistd.h>

#include <csignal>
#include <memory>
#include <new>
#include <optional>

#include "flow/conversion_run.h"
#include "flow/run_names.h"
#include "flow/undo_list.h"
#include "runtime/ending.h"
#include "runtime/output_files.h"
#include "runtime/run_error.h"
#include "runtime/startup.h"
#include "screen/console.h"
#include "screen/redirected_input.h"
#include "screen/redirected_output.h"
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
  std::unique_ptr<Display> ownDisplay;
  std::unique_ptr<KeySource> ownKeys;
  std::unique_ptr<ByteSink> redirectedOutput;
  Display* display = nullptr;
  KeySource* keys = nullptr;
};

Devices chooseDevices(const ConsoleFlags& flags, UndoList& undo) {
  Devices devices;
  (void)undo;
  devices.ownDisplay = std::make_unique<NoDisplay>();
  devices.display = devices.ownDisplay.get();
  devices.ownKeys = std::make_unique<RedirectedInput>(STDIN_FILENO);
  devices.keys = devices.ownKeys.get();
  if (!flags.outputIsConsole) devices.redirectedOutput = std::make_unique<RedirectedOutput>(STDOUT_FILENO);
  return devices;
}

}  // namespace

int runProgram(int argc, const char* const* argv) {
  const ConsoleFlags flags = detectConsoleFlags();
  const ByteString tail = commandTail(argc, argv);

  UndoList undo;
  std::optional<TextScreen> screen;
  std::optional<OutputFiles> files;
  Devices devices;
  try {
    screen.emplace();
    files.emplace();
    devices = chooseDevices(flags, undo);
  } catch (const std::bad_alloc&) {
    // Without room for the screen there is no console to report on: the
    // start-up failure goes to standard output as plain bytes.
    static constexpr char kReport[] = "\r\nOut of memory\r\n";
    [[maybe_unused]] auto ignored = ::write(STDOUT_FILENO, kReport, sizeof kReport - 1);
    return exit_status::Error;
  }

  Console console(*screen, *devices.display, *devices.keys, devices.redirectedOutput.get());
  SleepingPause pause;
  EndingContext ending{console, *files, flags, pause};

  int status = exit_status::Normal;
  int endingSignal = 0;
  try {
    try {
      runConversion(console, *files, tail);
      status = endNormally(ending);
    } catch (const std::bad_alloc&) {
      raise(err::OutOfMemory);
    }
  } catch (const RunError& error) {
    status = endAfterError(ending, error);
  } catch (const QuietEnd& end) {
    endingSignal = end.signal;
    status = endQuietly(ending, end);
  }

  // The terminal shows the final screen before it is handed back.
  console.refresh();
  if (devices.redirectedOutput) devices.redirectedOutput->flush();
  undo.runAll();

  if (endingSignal != 0) {
    // Die of the signal that ended the run, as the shell expects.
    std::signal(endingSignal, SIG_DFL);
    std::raise(endingSignal);
  }
  return status;
}

}  // namespace quarnel
