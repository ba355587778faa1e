// Runs a program to its end with standard input and output redirected:
// the input from a string, the output and the error output captured.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quarnel::testing {

struct ProcessResult {
  int exitStatus = -1;  // the exit status, or 128 + the signal that ended it
  std::string output;   // everything written to standard output
  std::string errors;   // everything written to standard error
};

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& input, const std::filesystem::path& workingDirectory);

}  // namespace quarnel::testing
