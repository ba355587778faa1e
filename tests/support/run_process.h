// Runs a program to its end with standard input and output redirected:
// the input from a string, the output and the error output captured.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace quarnel::testing {

struct ProcessResult {
  int exitStatus = -1;  // the exit status, or 128 + the signal that ended it
  std::string output;   // everything written to standard output
  std::string errors;   // everything written to standard error
};

// Variables set (or, with an empty value, removed) in the program's
// environment, after LC_ALL=C: unless a test says otherwise, the program
// runs in the C locale, whose redirected streams are byte-exact.
using EnvironmentChanges = std::vector<std::pair<std::string, std::string>>;

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& input, const std::filesystem::path& workingDirectory,
                         const EnvironmentChanges& environment = {});

}  // namespace quarnel::testing
