// The start-up steps that do not concern the terminal itself.
#pragma once

#include "flow/ending.h"

namespace quarnel {

// Opens each of standard input, output and error that the caller left
// closed on /dev/null, before anything else is opened: otherwise the first
// file the run opens would become that stream. A closed input then ends the
// run as an empty one does, and a closed output is an empty sink.
void openClosedStandardStreams();

// Notes whether standard input and standard output are a terminal.
ConsoleFlags detectConsoleFlags();

}  // namespace quarnel
