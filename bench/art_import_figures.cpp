// Both commands run many times in turn, each into an emptied folder beside
// the files, and the medians of their wall times are compared. The files are
// ANSI art as the exporter writes it, each a different picture. Before each
// run the file system is synced, so that neither command pays for writing
// out what the one before it left in memory.
#include "bench/art_import_figures.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "art/formats/export_file.h"
#include "bench/bench_directory.h"

namespace quarnel::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 1000;
constexpr int kRuns = 21;
constexpr double kTimeLimit = 2.0;
constexpr const char* kMemoryFileSystem = "/dev/shm";

// A picture with runs of colour, as drawn art has, and no glyph ANSI
// cannot carry or that a board would warn of.
WindowCells picture(std::mt19937& random) {
  std::uniform_int_distribution<int> glyph(32, 254);
  std::uniform_int_distribution<int> attribute(0, 127);
  std::uniform_int_distribution<int> runLength(1, 12);
  WindowCells cells{};
  for (std::size_t at = 0; at < cells.size();) {
    const auto colour = static_cast<std::uint8_t>(attribute(random));
    for (int run = runLength(random); run > 0 && at < cells.size(); --run, at += 2) {
      cells[at] = static_cast<std::uint8_t>(glyph(random));
      cells[at + 1] = colour;
    }
  }
  return cells;
}

// Writes the art files into `folder`; their names, relative to its parent.
std::vector<std::string> writeArtFiles(const fs::path& folder) {
  fs::create_directories(folder);
  std::mt19937 random(16);
  std::vector<std::string> names;
  ExportOptions options;
  options.title = "benchmark";
  options.date = "20261224";
  for (int i = 0; i < kFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "art%04d.ans", i);
    std::vector<std::string> warnings;
    std::ofstream(folder / name, std::ios::binary) << exportFile(picture(random), ArtFormat::ansi, options, warnings);
    names.push_back(folder.filename().string() + "/" + name);
  }
  return names;
}

// Milliseconds for one run of the command in `directory`, or a negative
// number when it fails.
double timedRun(std::vector<std::string> words, const std::string& directory) {
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int failed = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void emptyFolder(const fs::path& folder) {
  fs::remove_all(folder);
  fs::create_directory(folder);
}

void syncFileSystemOf(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::syncfs(fd);
  ::close(fd);
}

void addComparison(ComparisonTable& table, const std::string& parent) {
  BenchDirectory directory(parent);
  const fs::path root = directory.path();
  const std::vector<std::string> names = writeArtFiles(root / "art");

  std::vector<std::string> import = {QUARNEL_ART_BINARY, "import"};
  import.insert(import.end(), names.begin(), names.end());
  import.insert(import.end(), {"-o", "images"});
  std::vector<std::string> copy = {"cp"};
  copy.insert(copy.end(), names.begin(), names.end());
  copy.emplace_back("copies");

  std::vector<double> imports;
  std::vector<double> copies;
  for (int run = 0; run < kRuns; ++run) {
    emptyFolder(root / "images");
    emptyFolder(root / "copies");
    syncFileSystemOf(root);
    const double importTime = timedRun(import, root.string());
    syncFileSystemOf(root);
    const double copyTime = timedRun(copy, root.string());
    if (importTime < 0 || copyTime < 0) {
      std::printf("warning: import or cp failed in %s; no figure for it\n", parent.c_str());
      return;
    }
    imports.push_back(importTime);
    copies.push_back(copyTime);
  }
  if (!fs::exists(root / "images/art0999.bsv")) std::printf("warning: the import wrote no images in %s\n", parent.c_str());
  table.add({"import of 1,000 ANSI files, in " + parent, median(imports), "ms", "cp of the same files",
             median(copies), TargetKind::RatioAtMost, kTimeLimit});
}

}  // namespace

void addArtImportFigures(ComparisonTable& table) {
  const char* tmpdir = std::getenv("TMPDIR");
  const std::string onDisk = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
  table.section("quarnel-art import FILE... -o FOLDER in one call, against cp FILE... FOLDER, each into an empty "
                "folder (median of " + std::to_string(kRuns) +
                " runs each; every image is synced to the disk and renamed into place, as board files are)");
  addComparison(table, onDisk);
  std::error_code error;
  if (fs::is_directory(kMemoryFileSystem, error) && ::access(kMemoryFileSystem, W_OK) == 0)
    addComparison(table, kMemoryFileSystem);
}

}  // namespace quarnel::bench
