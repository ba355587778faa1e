// A small static helper that starts two programs in turn, many times, and
// prints each run's wall time, peak resident memory and exit status. It is
// a separate, tiny process because a child's peak memory as the system
// reports it includes the memory of the process that forked it.
//
//   process_meter RUNS DIRECTORY INPUT PROGRAM_A PROGRAM_B
//
// Each run starts in DIRECTORY with INPUT piped into its standard input,
// its other streams on /dev/null, in a session of its own (so it never
// finds the user's terminal). Output lines: "A|B milliseconds KiB status".
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Sample {
  double milliseconds = 0;
  long maxRssKiB = 0;
  int status = -1;
};

[[noreturn]] void becomeProgram(const char* program, const char* directory, int input) {
  setsid();
  const int nothing = open("/dev/null", O_WRONLY);
  if (chdir(directory) != 0 || dup2(input, STDIN_FILENO) < 0 || dup2(nothing, STDOUT_FILENO) < 0 ||
      dup2(nothing, STDERR_FILENO) < 0)
    _exit(127);
  close(input);
  close(nothing);
  char* const argv[] = {const_cast<char*>(program), nullptr};
  execv(program, argv);
  _exit(127);
}

Sample runOnce(const char* program, const char* directory, const char* input) {
  Sample sample;
  int ends[2];
  if (pipe(ends) != 0) return sample;
  const double start = now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(ends[1]);
    becomeProgram(program, directory, ends[0]);
  }
  // The script is far smaller than a pipe holds, so this never waits; the
  // read end stays open here until then, so a program that ends without
  // reading cannot make the write raise SIGPIPE.
  if (pid > 0 && input[0] != '\0') {
    [[maybe_unused]] const ssize_t written = write(ends[1], input, std::strlen(input));
  }
  close(ends[1]);
  close(ends[0]);
  if (pid < 0) return sample;
  rusage usage{};
  int status = 0;
  if (wait4(pid, &status, 0, &usage) != pid) return sample;
  sample.milliseconds = now() - start;
  sample.maxRssKiB = usage.ru_maxrss;
  sample.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return sample;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: process_meter RUNS DIRECTORY INPUT PROGRAM_A PROGRAM_B\n");
    return 2;
  }
  const int runs = static_cast<int>(std::strtol(argv[1], nullptr, 10));
  const char* directory = argv[2];
  const char* input = argv[3];
  const char* programs[2] = {argv[4], argv[5]};
  // A first run of each brings the files into the cache; what earlier work
  // left unwritten is written out before the first measured run, so that no
  // run's sync pays for it.
  for (const char* program : programs) runOnce(program, directory, input);
  sync();
  // A B, then B A: neither program always runs right after the other.
  for (int run = 0; run < runs; ++run) {
    for (int turn = 0; turn < 2; ++turn) {
      const int which = run % 2 == 0 ? turn : 1 - turn;
      const Sample sample = runOnce(programs[which], directory, input);
      std::printf("%c %.4f %ld %d\n", which == 0 ? 'A' : 'B', sample.milliseconds, sample.maxRssKiB, sample.status);
    }
  }
  return 0;
}
