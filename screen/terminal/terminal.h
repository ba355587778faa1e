// Taking over the user's terminal for the run and giving it back on every
// way out. The one owner of the terminal's descriptors and modes.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "screen/console_device.h"

namespace quarnel {

class TerminalDisplay;
class TerminalKeys;

class Terminal {
 public:
  // Takes over the terminal: raw mode (no echo, no flow control, no CR/LF
  // translation, and no signal keys while keys are read from it; typed-ahead
  // keys kept), the signal handlers, and a display that draws on the
  // alternate screen from its first show(). While the terminal is too small
  // for the screen, typed keys are dropped with a beep (Ctrl-C ends the run
  // as SIGINT would).
  //
  // `inFd` is where keys come from and `outFd` where the screen is drawn.
  // When `outFd` is not a terminal (standard output redirected), drawing
  // goes to the controlling terminal, or to `inFd` when that is the
  // terminal. Returns nullptr when neither descriptor is a terminal; keys()
  // is only to be used when inFd is one (keysFromTerminal()).
  //
  // What the caller does:
  //  - show the screen (display().show()) before every key wait and once
  //    more at the end, as the console does;
  //  - call restore() on every way out, after that last show: normal end,
  //    run-time error, break, and a QuietEnd. The destructor calls it too;
  //  - on a QuietEnd with a non-zero signal (thrown by keys().next() for
  //    a termination signal from outside (SIGTERM, SIGHUP, SIGINT, SIGUSR1
  //    and every other whose default is to end the process), or for a terminal
  //    that hung up), call restore() and then endBySignal(signal).
  //  - at the end of a run that ends otherwise, check pendingSignal(): a
  //    termination signal that came while no key was awaited is acted on
  //    there (restore(), then endBySignal()).
  // SIGTSTP, SIGCONT and SIGWINCH are handled inside the key wait. A crash
  // signal puts the terminal back from its handler and ends the process.
  static std::unique_ptr<Terminal> takeOver(int inFd, int outFd);

  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  Display& display();
  KeySource& keys();
  // For a run whose keys do not come from the terminal, whose own key wait
  // calls this when a signal wakes it: acts on the signals as the
  // terminal's key wait does (a termination signal throws QuietEnd; Ctrl-Z
  // gives the terminal back and stops until continued).
  void actOnSignals();
  bool keysFromTerminal() const { return keysFromTerminal_; }

  // Gives the terminal back: colours reset, the cursor shown in the
  // terminal's default shape, the alternate screen left so that the
  // shell's screen shows as it was, the modes as they were, the signal
  // handlers removed. Safe to call more than once; later calls do nothing.
  void restore();

  // Makes restore() print the final screen on the shell's screen after
  // leaving the alternate screen, so that a report stays readable.
  void keepFinalScreen();

  // A termination signal that came while no key was awaited, or 0.
  static int pendingSignal();
  // Ends the process by `signal` with its default action (after restore()).
  [[noreturn]] static void endBySignal(int signal);

 private:
  Terminal() = default;
  void suspend();
  void resume();
  void setRawMode();

  int modeFd_ = -1;   // the terminal whose modes are changed
  int drawFd_ = -1;
  bool keysFromTerminal_ = false;
  std::unique_ptr<TerminalDisplay> display_;
  std::unique_ptr<TerminalKeys> keys_;
  // Every setup step pushes its own undo; restore() runs them last first.
  std::vector<std::function<void()>> undo_;
  struct SavedModes;
  std::unique_ptr<SavedModes> saved_;
};

}  // namespace quarnel
