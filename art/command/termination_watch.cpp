// The signals through a signalfd, the end of the work through an eventfd,
// both waited for with poll.
#include "art/command/termination_watch.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>
#include <thread>

#include "core/termination_signals.h"

namespace quarnel {

TerminationWatch::TerminationWatch() {
  const sigset_t set = terminationSignalSet();
  pthread_sigmask(SIG_BLOCK, &set, &before_);
  signals_ = ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
  done_ = ::eventfd(0, EFD_CLOEXEC);
}

TerminationWatch::~TerminationWatch() {
  if (signals_ >= 0) ::close(signals_);
  if (done_ >= 0) ::close(done_);
  pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

int TerminationWatch::pending() {
  if (signals_ < 0) return 0;
  signalfd_siginfo received{};
  if (::read(signals_, &received, sizeof received) != static_cast<ssize_t>(sizeof received)) return 0;
  return static_cast<int>(received.ssi_signo);
}

int TerminationWatch::runUnlessEnded(const std::function<void()>& work) {
  if (signals_ < 0 || done_ < 0) {
    work();
    return pending();
  }
  std::thread worker;
  try {
    // The thread keeps the work: left running, it may outlive this call.
    worker = std::thread([this, ownWork = work] {
      ownWork();
      const std::uint64_t one = 1;
      [[maybe_unused]] const ssize_t written = ::write(done_, &one, sizeof one);
    });
  } catch (const std::system_error&) {
    work();
    return pending();
  }
  pollfd waits[2] = {{signals_, POLLIN, 0}, {done_, POLLIN, 0}};
  for (;;) {
    const int ready = ::poll(waits, 2, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;  // no waiting possible: the work is waited for
    if ((waits[0].revents & POLLIN) != 0) {
      if (const int signal = pending()) {
        worker.detach();
        return signal;
      }
    }
    if ((waits[1].revents & POLLIN) != 0) break;
  }
  worker.join();
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t taken = ::read(done_, &count, sizeof count);
  return 0;
}

void endBySignal(int signal) {
  ::signal(signal, SIG_DFL);
  ::raise(signal);  // waits here, blocked, until it is let in below
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::_exit(128 + signal);  // only if the signal did not end the process
}

}  // namespace quarnel
