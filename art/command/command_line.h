// The quarnel-art command line: subcommands import, export, render, board,
// info, check and show, their options, and the exit status of the whole call.
#pragma once

#include <string>

namespace quarnel {

// The exit status of a call whose command line is wrong.
inline constexpr int kUsageError = 2;

// Parses the command line and runs the subcommand: 0 when every file was
// done, 1 when any failed, 2 for a usage error.
int runArtCommand(int argc, char** argv, const std::string& version);

}  // namespace quarnel
