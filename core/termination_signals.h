// The signals by which the run is ended from outside. The terminal catches
// them to hand the screen back first; an output file holds them back until
// its bytes are complete.
#pragma once

#include <signal.h>

#include <array>

namespace quarnel {

inline constexpr std::array kTerminationSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

}  // namespace quarnel
