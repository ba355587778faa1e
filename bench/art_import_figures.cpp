// The import and its two references run many times in turn, each into an
// emptied folder beside the files, and the medians of their wall times are
// compared. The files are ANSI art of the sizes drawn art has: 4 to 25 KB,
// most of them taller than the 25 rows of the window. Before each run the
// file system is synced, so that no command pays for writing out what the
// one before it left in memory.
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

#include "bench/bench_directory.h"

namespace quarnel::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 1000;
constexpr int kRuns = 21;
constexpr double kFloorLimit = 1.25;
constexpr double kCopyLimit = 1.5;
constexpr const char* kMemoryFileSystem = "/dev/shm";

// ANSI art as drawn: rows of colour runs, some bright, some on a
// background, each row ended by CR LF; between kSmallest and kLargest bytes.
constexpr std::size_t kSmallest = 4 * 1024;
constexpr std::size_t kLargest = 25 * 1024;

std::string drawnArt(std::mt19937& random) {
  std::uniform_int_distribution<int> rowCount(20, 200);
  std::uniform_int_distribution<int> rowWidth(40, 79);
  std::uniform_int_distribution<int> glyph(32, 254);
  std::uniform_int_distribution<int> colour(0, 7);
  std::uniform_int_distribution<int> runLength(1, 12);
  std::uniform_int_distribution<int> style(0, 3);
  std::string art;
  for (int rows = rowCount(random); rows > 0 && art.size() < kLargest - 200; --rows) {
    for (int column = 0, width = rowWidth(random); column < width;) {
      art += "\x1b[" + std::string(style(random) == 0 ? "1;" : "0;") + std::to_string(30 + colour(random));
      if (style(random) == 0) art.append(";").append(std::to_string(40 + colour(random)));
      art += 'm';
      for (int run = runLength(random); run > 0 && column < width; --run, ++column) {
        const int g = glyph(random);
        art += static_cast<char>(g == 127 ? 176 : g);
      }
    }
    art += "\x1b[0m\r\n";
  }
  return art;
}

// Writes the art files into `folder`; their names, relative to its parent.
std::vector<std::string> writeArtFiles(const fs::path& folder) {
  fs::create_directories(folder);
  std::mt19937 random(16);
  std::vector<std::string> names;
  for (int i = 0; i < kFiles; ++i) {
    std::string art;
    do art = drawnArt(random);
    while (art.size() < kSmallest);
    char name[32];
    std::snprintf(name, sizeof name, "art%04d.ans", i);
    std::ofstream(folder / name, std::ios::binary) << art;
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

std::vector<std::string> withFiles(std::vector<std::string> words, const std::vector<std::string>& names) {
  words.insert(words.end(), names.begin(), names.end());
  return words;
}

void addComparison(ComparisonTable& table, const std::string& parent) {
  BenchDirectory directory(parent);
  const fs::path root = directory.path();
  const std::vector<std::string> names = writeArtFiles(root / "art");

  std::vector<std::string> import = withFiles({QUARNEL_ART_BINARY, "import", "-o", "images"}, names);
  const std::vector<std::string> floor = withFiles({QUARNEL_DURABLE_FLOOR, "floor"}, names);
  const std::vector<std::string> copy =
      withFiles({"sh", "-c", "cp \"$@\" copies && sync -f copies", "sh"}, names);

  std::vector<double> imports;
  std::vector<double> floors;
  std::vector<double> copies;
  for (int run = 0; run < kRuns; ++run) {
    for (const char* folder : {"images", "floor", "copies"}) emptyFolder(root / folder);
    syncFileSystemOf(root);
    const double importTime = timedRun(import, root.string());
    syncFileSystemOf(root);
    const double floorTime = timedRun(floor, root.string());
    syncFileSystemOf(root);
    const double copyTime = timedRun(copy, root.string());
    if (importTime < 0 || floorTime < 0 || copyTime < 0) {
      std::printf("warning: import, the floor or cp failed in %s; no figure for it\n", parent.c_str());
      return;
    }
    imports.push_back(importTime);
    floors.push_back(floorTime);
    copies.push_back(copyTime);
  }
  if (!fs::exists(root / "images/art0999.bsv")) std::printf("warning: the import wrote no images in %s\n", parent.c_str());
  const std::string what = "import of 1,000 ANSI files of 4-25 KB, in " + parent;
  table.add({what, median(imports), "ms", "durable floor: read, write a temporary file, one sync, rename",
             median(floors), TargetKind::RatioAtMost, kFloorLimit});
  table.add({what, median(imports), "ms", "cp of the same files, then sync", median(copies),
             TargetKind::RatioAtMost, kCopyLimit});
}

}  // namespace

void addArtImportFigures(ComparisonTable& table) {
  const char* tmpdir = std::getenv("TMPDIR");
  const std::string onDisk = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
  table.section("quarnel-art import FILE... -o FOLDER in one call, against the durable floor and cp FILE... FOLDER "
                "then sync, each into an empty folder (median of " + std::to_string(kRuns) +
                " runs each; every image is synced to the disk and renamed into place, as board files are)");
  addComparison(table, onDisk);
  std::error_code error;
  if (fs::is_directory(kMemoryFileSystem, error) && ::access(kMemoryFileSystem, W_OK) == 0)
    addComparison(table, kMemoryFileSystem);
}

}  // namespace quarnel::bench
