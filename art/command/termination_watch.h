// A batch ended at once by a termination signal, whatever it is doing: the
// signals wait on a descriptor while the batch's files are read, converted
// and written on a thread of their own, so that a slow file never delays
// the end.
#pragma once

#include <signal.h>

#include <functional>

namespace quarnel {

class TerminationWatch {
 public:
  // Blocks every termination signal (terminationSignalSet()) in the calling
  // thread, and so in the threads it starts, until the watch ends.
  TerminationWatch();
  ~TerminationWatch();
  TerminationWatch(const TerminationWatch&) = delete;
  TerminationWatch& operator=(const TerminationWatch&) = delete;

  // The termination signal that has come, taken from those waiting; 0 for none.
  int pending();

  // Runs `work` on a thread of its own and waits for it to end or for a
  // termination signal, whichever comes first. Returns 0 when the work
  // ended, else the signal: the work is then left running, and the caller
  // is to end the process at once (endBySignal) without returning past
  // anything the work refers to. Where no thread can be had, the work runs
  // here.
  int runUnlessEnded(const std::function<void()>& work);

 private:
  int signals_ = -1;  // a signalfd of the termination signals
  int done_ = -1;     // an eventfd the work's thread writes when it ends
  sigset_t before_{};
};

// Ends the process by `signal`, as if it had never been blocked: the shell
// sees the death by that signal.
[[noreturn]] void endBySignal(int signal);

}  // namespace quarnel
