// Process figures: the process meter starts quarnel and the reference in
// turn, many times, in a directory holding the intro screen and one image;
// the medians of wall time and of peak resident memory are compared.
#include "bench/process_figures.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_directory.h"

namespace quarnel::bench {
namespace {

// Enough for a steady median on a machine that other work shares.
constexpr int kRuns = 101;
constexpr double kTimeLimit = 1.5;
constexpr double kMemoryLimit = 1.2;
constexpr double kFloorLimit = 1.25;

struct Series {
  std::vector<double> milliseconds;
  std::vector<double> maxRssKiB;
  int failures = 0;  // runs that did not end with status 0
};

// Runs the meter and reads back its lines: series 0 for quarnel, 1 for the reference.
std::vector<Series> meter(const std::string& directory, const std::string& input, const char* reference) {
  int ends[2];
  if (::pipe(ends) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, ends[0]);
  posix_spawn_file_actions_addclose(&actions, ends[1]);
  const std::string runs = std::to_string(kRuns);
  std::vector<std::string> words = {QUARNEL_PROCESS_METER, runs, directory, input, QUARNEL_BINARY, reference};
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int failed = ::posix_spawn(&pid, QUARNEL_PROCESS_METER, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);

  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(ends[0]);
  if (failed == 0) ::waitpid(pid, nullptr, 0);

  std::vector<Series> series(2);
  std::istringstream lines(text);
  char which = 0;
  double milliseconds = 0;
  double kib = 0;
  int status = 0;
  while (lines >> which >> milliseconds >> kib >> status) {
    Series& s = series[which == 'A' ? 0 : 1];
    s.milliseconds.push_back(milliseconds);
    s.maxRssKiB.push_back(kib);
    if (status != 0) ++s.failures;
  }
  return series;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Returns quarnel's median wall time, 0 when there is none.
double addComparison(ComparisonTable& table, const std::string& what, const std::string& directory,
                     const std::string& input) {
  const std::vector<Series> series = meter(directory, input, QUARNEL_DO_NOTHING);
  if (series.size() != 2 || series[0].milliseconds.empty()) {
    std::printf("warning: the process meter gave no figures for %s\n", what.c_str());
    return 0;
  }
  const Series& ours = series[0];
  const Series& none = series[1];
  if (ours.failures > 0)
    std::printf("warning: %d of %d runs of quarnel (%s) did not end with status 0\n", ours.failures, kRuns,
                what.c_str());
  table.add({"wall time, " + what, median(ours.milliseconds), "ms", "C++ program that does nothing",
             median(none.milliseconds), TargetKind::RatioAtMost, kTimeLimit});
  table.add({"peak memory, " + what, median(ours.maxRssKiB), "KiB", "C++ program that does nothing",
             median(none.maxRssKiB), TargetKind::RatioAtMost, kMemoryLimit});
  return median(ours.milliseconds);
}

// The conversion against the floor program that does what a durable
// conversion must (reads the intro and the image, writes the board to a
// temporary file, syncs, renames, syncs the folder).
void addFloorComparison(ComparisonTable& table, const std::string& what, const std::string& directory,
                        const std::string& input) {
  const std::vector<Series> series = meter(directory, input, QUARNEL_CONVERSION_FLOOR);
  if (series.size() != 2 || series[0].milliseconds.empty() || series[1].failures > 0) {
    std::printf("warning: the process meter gave no floor figures for %s\n", what.c_str());
    return;
  }
  table.add({"wall time, " + what, median(series[0].milliseconds), "ms", "durable conversion floor",
             median(series[1].milliseconds), TargetKind::RatioAtMost, kFloorLimit});
}

}  // namespace

namespace {

constexpr const char* kMemoryFileSystem = "/dev/shm";

// A directory holding the intro screen and the image "img.bsv".
void addImages(const BenchDirectory& directory) {
  const std::string examples = std::string(QUARNEL_SOURCE_DIR) + "/examples/";
  std::filesystem::copy_file(examples + "INTRO.SCR", directory.file("INTRO.SCR"));
  std::filesystem::copy_file(examples + "cave.bsv", directory.file("img.bsv"));
}

}  // namespace

double addProcessFigures(ComparisonTable& table) {
  BenchDirectory directory;
  addImages(directory);

  // The key for the intro, the image's name, the board's name; a line
  // feed ends a line of redirected input, so none follows the intro key.
  const std::string script = "ximg\nname\n";
  // Where the board file lands matters: its writing waits for the disk.
  const std::string where = std::filesystem::path(directory.path()).parent_path().string();
  table.section("Start-up, and a whole conversion scripted as printf 'ximg\\nname\\n' | quarnel, in " + where +
                " (median of " + std::to_string(kRuns) + " runs each)");
  addComparison(table, "start-up (no input)", directory.path(), "");
  const double wholeRun = addComparison(table, "whole scripted conversion", directory.path(), script);
  if (!std::filesystem::exists(directory.file("img.brd")))
    std::printf("warning: the scripted conversion wrote no board file\n");
  addFloorComparison(table, "whole scripted conversion", directory.path(), script);

  // The same in memory, where writing the board file waits for no disk.
  std::error_code error;
  if (std::filesystem::is_directory(kMemoryFileSystem, error) && ::access(kMemoryFileSystem, W_OK) == 0) {
    BenchDirectory inMemory(kMemoryFileSystem);
    addImages(inMemory);
    const std::string what = std::string("whole scripted conversion in ") + kMemoryFileSystem;
    addComparison(table, what, inMemory.path(), script);
    addFloorComparison(table, what, inMemory.path(), script);
  }
  return wholeRun;
}

}  // namespace quarnel::bench
