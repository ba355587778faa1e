// Running one subcommand over many files: each file read, converted and
// written on its own, its warnings and failure reported, the rest going on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "art/command/batch_outputs.h"
#include "art/command/input_file.h"

namespace quarnel {

// What a conversion makes of one file; the batch names its output.
struct FileProduct {
  std::string extension;  // of the output beside the input or in a folder (".bsv")
  std::string bytes;
  std::vector<std::string> warnings;  // one line each, without the file's name
  std::vector<std::string> notes = {};  // the same, for what was chosen, not lost: no warning
};
using FileJob = std::function<FileProduct(const InputFile& input)>;

struct BatchOptions {
  bool strict = false;  // a warning of a loss inside the window fails the file: nothing is written for it
  OutputOption output;  // where the outputs go
  bool quiet = false;   // failures alone are reported
  // The job may run on several threads at once: it only reads the file and
  // makes bytes, so files may be converted ahead of their writing.
  bool convertAhead = false;
};

// The exit status of a batch in which a file failed.
inline constexpr int kSomeFilesFailed = 1;

// Converts every file in turn and writes each product where the output
// option says, the files in groups that are put in place together (a
// failure still fails only its own file). Notes, warnings and failures go to
// standard error as "quarnel-art: FILE: reason", with a progress line there
// while a long batch runs at a terminal, and a batch of several files ends
// with a line that sums it up. Returns 0 when every file was done,
// kSomeFilesFailed otherwise.
//
// A standard error or output that can no longer be written ends the batch
// after the file under way: the outputs made so far are put in place. A
// termination signal ends it at once, the file under way left unfinished:
// the outputs not yet in place are dropped, and the process dies by the
// signal.
int runBatch(const std::vector<std::string>& files, const BatchOptions& options, const FileJob& job);

}  // namespace quarnel
