// The signals that end the run from outside: every signal whose default
// action ends the process and that is no fault of the program itself. Each
// of them ends the run as SIGTERM does: the terminal handed back, a file
// being saved finished or dropped, then death by that signal.
#pragma once

#include <signal.h>

#include <array>

namespace quarnel {

inline constexpr std::array kFixedTerminationSignals = {
    SIGTERM, SIGHUP,  SIGINT,    SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// Calls `action` with each of them, the real-time signals included.
template <typename Action>
void forEachTerminationSignal(Action action) {
  for (int sig : kFixedTerminationSignals) action(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) action(sig);
}

// All of them as a set, to block or to wait for.
inline sigset_t terminationSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  forEachTerminationSignal([&set](int sig) { sigaddset(&set, sig); });
  return set;
}

}  // namespace quarnel
