// Signal handlers for the terminal: flags and a self-pipe for the key wait,
// and an async-signal-safe restore for crashes.
#include "screen/terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "core/termination_signals.h"

namespace quarnel::terminal_signals {
namespace {

// Faults of the program itself; the others that end it are in
// forEachTerminationSignal().
constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};
constexpr std::array kJobSignals = {SIGTSTP, SIGCONT, SIGWINCH};

// Lock-free atomics, so that take() can read and clear each flag at once
// without losing a signal that comes in between.
std::atomic<int> gTerminate{0};
std::atomic<int> gStop{0};
std::atomic<int> gResumed{0};
std::atomic<int> gResized{0};
static_assert(std::atomic<int>::is_always_lock_free);
int gWake[2] = {-1, -1};

// What a crash handler needs, written before the handlers go in.
int gTerminalFd = -1;
termios gSaved{};
// Whether the drawing is on the alternate screen, which a crash then
// leaves; the cursor and the colours come back with the shell's screen.
volatile sig_atomic_t gCrashAlternate = 0;
constexpr char kCrashRestore[] = "\x1b[0m\x1b[0 q\x1b[?25h";
constexpr char kCrashRestoreFromAlternate[] = "\x1b[?1049l\x1b[0m\x1b[0 q\x1b[?25h";

// The crash handler's own stack: a crash from running out of stack would
// otherwise find no room to run the handler in.
alignas(16) char gCrashStack[64 * 1024];

bool gInstalled = false;
struct sigaction gPrevious[NSIG];

void wake() {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] ssize_t ignored = ::write(gWake[1], &byte, 1);
  errno = saved;
}

void onTermination(int sig) {
  gTerminate = sig;
  wake();
}

void onJobSignal(int sig) {
  if (sig == SIGTSTP) gStop = 1;
  if (sig == SIGCONT) gResumed = 1;
  if (sig == SIGWINCH) gResized = 1;
  wake();
}

void putTerminalBack() {
  if (gTerminalFd < 0) return;
  const char* bytes = gCrashAlternate != 0 ? kCrashRestoreFromAlternate : kCrashRestore;
  [[maybe_unused]] ssize_t ignored = ::write(gTerminalFd, bytes, std::strlen(bytes));
  ::tcsetattr(gTerminalFd, TCSANOW, &gSaved);
}

void onCrash(int sig) {
  putTerminalBack();
  // The handler was reset on entry, so this ends the process the usual way.
  ::raise(sig);
}

void setHandler(int sig, void (*handler)(int), int flags) {
  struct sigaction action{};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  ::sigaction(sig, &action, &gPrevious[sig]);
}

}  // namespace

void install(int terminalFd, const termios& saved) {
  if (gInstalled) return;
  gTerminalFd = terminalFd;
  gSaved = saved;
  gCrashAlternate = 0;
  if (gWake[0] < 0 && ::pipe2(gWake, O_CLOEXEC | O_NONBLOCK) != 0) gWake[0] = gWake[1] = -1;
  for (auto* flag : {&gTerminate, &gStop, &gResumed, &gResized}) flag->store(0);
  forEachTerminationSignal([](int sig) { setHandler(sig, onTermination, SA_RESTART); });
  for (int sig : kJobSignals) setHandler(sig, onJobSignal, SA_RESTART);
  stack_t crashStack{};
  crashStack.ss_sp = gCrashStack;
  crashStack.ss_size = sizeof gCrashStack;
  const int onStack = ::sigaltstack(&crashStack, nullptr) == 0 ? SA_ONSTACK : 0;
  for (int sig : kCrashSignals) setHandler(sig, onCrash, SA_RESETHAND | SA_NODEFER | onStack);
  gInstalled = true;
}

void uninstall() {
  if (!gInstalled) return;
  forEachTerminationSignal([](int sig) { ::sigaction(sig, &gPrevious[sig], nullptr); });
  for (int sig : kJobSignals) ::sigaction(sig, &gPrevious[sig], nullptr);
  for (int sig : kCrashSignals) ::sigaction(sig, &gPrevious[sig], nullptr);
  gInstalled = false;
}

void handBackAtOnce() {
  if (gInstalled) putTerminalBack();
}

int wakeFd() { return gWake[0]; }

Pending take() {
  char drain[64];
  while (gWake[0] >= 0 && ::read(gWake[0], drain, sizeof drain) > 0) {
  }
  Pending pending;
  pending.terminate = gTerminate.exchange(0);
  pending.stop = gStop.exchange(0) != 0;
  pending.resumed = gResumed.exchange(0) != 0;
  pending.resized = gResized.exchange(0) != 0;
  return pending;
}

int pendingTermination() { return gTerminate; }

void setCrashAlternateScreen(bool on) { gCrashAlternate = on ? 1 : 0; }

void endBySignal(int signal) {
  struct sigaction action{};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);  // a signal whose default action is to go on
}

}  // namespace quarnel::terminal_signals
