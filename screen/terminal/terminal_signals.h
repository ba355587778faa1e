// The signals that concern the terminal. Handlers only note what came and
// wake the key wait through a pipe; the key wait acts on it. A crash is the
// one exception: its handler puts the terminal back itself, then dies.
#pragma once

#include <termios.h>

namespace quarnel::terminal_signals {

// Installs the handlers. `terminalFd` and `saved` are what a crash handler
// uses to put the terminal back: its modes, and the bytes that show the
// cursor again and reset the colours.
void install(int terminalFd, const termios& saved);
// Puts back the handlers that were there before install(). Safe to repeat.
void uninstall();

// Puts the terminal back as a crash does: modes, colours and cursor, with
// no allocation and nothing else. For a run that cannot go on at all.
void handBackAtOnce();

// Readable whenever a signal has come since the last take().
int wakeFd();

struct Pending {
  int terminate = 0;     // a termination signal from outside (SIGTERM, SIGINT, ...); 0 for none
  bool stop = false;     // SIGTSTP: give the terminal back and stop
  bool resumed = false;  // SIGCONT: take the terminal back
  bool resized = false;  // SIGWINCH
};
// What has come since the last call; clears it.
Pending take();
// The termination signal that has come and not yet been acted on, or 0.
int pendingTermination();

// Whether the drawing is on the alternate screen, which a crash restore
// then leaves so that the shell's screen comes back.
void setCrashAlternateScreen(bool on);

// Ends the process by `signal` with its default action, as if the program
// had never caught it.
[[noreturn]] void endBySignal(int signal);

}  // namespace quarnel::terminal_signals
