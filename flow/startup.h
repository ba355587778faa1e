// The start-up steps that do not concern the terminal itself.
#pragma once

#include "flow/ending.h"

namespace quarnel {

// Notes whether standard input and standard output are a terminal.
ConsoleFlags detectConsoleFlags();

}  // namespace quarnel
