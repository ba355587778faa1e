// Holding back the termination signals while files are written.
#include "files/termination_hold.h"

#include "core/termination_signals.h"

namespace quarnel {

int TerminationHold::holders_ = 0;
sigset_t TerminationHold::before_;

TerminationHold::TerminationHold() noexcept {
  if (holders_++ > 0) return;
  const sigset_t held = terminationSignalSet();
  sigprocmask(SIG_BLOCK, &held, &before_);
}

TerminationHold::~TerminationHold() {
  // A signal that came meanwhile is delivered here, after the file is done.
  if (--holders_ == 0) sigprocmask(SIG_SETMASK, &before_, nullptr);
}

}  // namespace quarnel
