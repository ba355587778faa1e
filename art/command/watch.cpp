// The watch loop on inotify, with the ending signals taken as events of
// their own through a signalfd: a run is never cut short by them.
#include "art/command/watch.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>

#include "art/command/printable_text.h"
#include "files/file_descriptor.h"

namespace quarnel {
namespace {

// A save seldom comes as one event (a write, a close, a rename); the run
// waits until the folder has been quiet this long.
constexpr int kQuietMilliseconds = 100;

// The ending signals blocked while the watch lasts, so that they wait for
// the signalfd; the mask as it was afterwards.
class BlockedSignals {
 public:
  BlockedSignals() {
    sigemptyset(&set_);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set_, sig);
    sigprocmask(SIG_BLOCK, &set_, &before_);
  }
  ~BlockedSignals() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  BlockedSignals(const BlockedSignals&) = delete;
  BlockedSignals& operator=(const BlockedSignals&) = delete;
  const sigset_t& set() const { return set_; }

 private:
  sigset_t set_{};
  sigset_t before_{};
};

struct Watched {
  std::map<int, std::set<std::string>> namesByWatch;  // watch descriptor: the inputs' names in its folder
};

std::string clockTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[9] = {};
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

void reportRun(int number, int status, bool quiet) {
  if (quiet) return;
  std::cerr << "quarnel-art: run " << number << " at " << clockTime() << (status == 0 ? ": done" : ": status ")
            << (status == 0 ? "" : std::to_string(status)) << "; watching for saves (Ctrl-C ends)" << std::endl;
}

// Reads the events waiting; true when one is a save of a watched name.
bool readSaves(int inotify, const Watched& watched) {
  alignas(inotify_event) char buffer[16 * 1024];
  bool saved = false;
  for (;;) {
    const ssize_t length = ::read(inotify, buffer, sizeof buffer);
    if (length <= 0) return saved;  // EAGAIN: nothing more waits
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      const auto names = watched.namesByWatch.find(event->wd);
      if (event->len > 0 && names != watched.namesByWatch.end() && names->second.contains(event->name)) saved = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

}  // namespace

int runWatching(const std::vector<std::string>& files, const std::function<int()>& run, bool quiet) {
  namespace fs = std::filesystem;
  const BlockedSignals blocked;
  const FileDescriptor signals(::signalfd(-1, &blocked.set(), SFD_CLOEXEC | SFD_NONBLOCK));
  const FileDescriptor inotify(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
  if (signals.fd() < 0 || inotify.fd() < 0) {
    std::cerr << "quarnel-art: cannot watch the files: " << std::strerror(errno) << std::endl;
    return 1;
  }
  Watched watched;
  for (const std::string& file : files) {
    const fs::path path(file);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const int watch = ::inotify_add_watch(inotify.fd(), folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
    if (watch < 0) {
      std::cerr << "quarnel-art: cannot watch the folder " << printableText(folder.string()) << ": " << std::strerror(errno)
                << std::endl;
      return 1;
    }
    watched.namesByWatch[watch].insert(path.filename().string());
  }

  int runs = 0;
  reportRun(++runs, run(), quiet);
  pollfd waits[2] = {{signals.fd(), POLLIN, 0}, {inotify.fd(), POLLIN, 0}};
  bool saved = false;
  for (;;) {
    // Once a save is seen, the run waits for the folder to be quiet.
    const int ready = ::poll(waits, 2, saved ? kQuietMilliseconds : -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return 1;
    if ((waits[0].revents & POLLIN) != 0) {
      signalfd_siginfo received{};
      if (::read(signals.fd(), &received, sizeof received) == static_cast<ssize_t>(sizeof received))
        return 128 + static_cast<int>(received.ssi_signo);
    }
    if ((waits[1].revents & POLLIN) != 0) {
      saved = readSaves(inotify.fd(), watched) || saved;
      continue;
    }
    if (ready == 0 && saved) {
      saved = false;
      reportRun(++runs, run(), quiet);
    }
  }
}

}  // namespace quarnel
