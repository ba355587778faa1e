// Running a subcommand again each time one of its inputs is saved, until
// Ctrl-C.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quarnel {

// Runs `run` once, then each time one of `files` is written and closed, or
// another file is renamed onto its name (as editors save), printing one line
// a run on standard error. The folders are watched, not the files, so a
// file replaced by a rename is still watched. SIGINT, SIGTERM and SIGHUP
// between runs end the watch with the status 128 + the signal, as when a
// program is ended by it; during a run they end its batch as they end any
// batch, and the process dies by the signal. `quiet` leaves out the line a
// run.
int runWatching(const std::vector<std::string>& files, const std::function<int()>& run, bool quiet);

}  // namespace quarnel
