// While a file is being written, the signals that end the run from outside
// (terminationSignalSet()) wait: they take effect once the last file is
// closed or dropped. The target is then the old file or the
// complete new one, and no temporary file is left behind.
#pragma once

#include <signal.h>

namespace quarnel {

class TerminationHold {
 public:
  TerminationHold() noexcept;
  ~TerminationHold();
  TerminationHold(const TerminationHold&) = delete;
  TerminationHold& operator=(const TerminationHold&) = delete;

 private:
  // Holds nest: the first one blocks the signals, the last one lets them in.
  static int holders_;
  static sigset_t before_;
};

}  // namespace quarnel
