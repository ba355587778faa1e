// Starting a program on pipes and collecting what it writes.
#include "support/run_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace quarnel::testing {

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& input, const std::filesystem::path& workingDirectory,
                         const EnvironmentChanges& environment) {
  int toChild[2];
  int fromChild[2];
  int errorsFromChild[2];
  // Close-on-exec drops the original descriptors in the new program, while the copies made by dup2
  // stay open. Otherwise the child would hold the write end of its own input and never see it end.
  if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0 ||
      ::pipe2(errorsFromChild, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    ::dup2(toChild[0], STDIN_FILENO);
    ::dup2(fromChild[1], STDOUT_FILENO);
    ::dup2(errorsFromChild[1], STDERR_FILENO);
    // _exit skips the exit handlers and stdio buffers inherited from the parent. Status 126 means
    // the folder could not be entered, 127 that the program could not be started.
    if (::chdir(workingDirectory.c_str()) != 0) ::_exit(126);
    ::setenv("LC_ALL", "C", 1);
    for (const auto& [name, value] : environment) {
      if (value.empty())
        ::unsetenv(name.c_str());
      else
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(toChild[0]);
  ::close(fromChild[1]);
  ::close(errorsFromChild[1]);
  ::signal(SIGPIPE, SIG_IGN);

  ProcessResult result;
  std::size_t written = 0;
  int in = toChild[1];
  // Closing at once gives the child an immediate end of input. From here on -1 marks a closed
  // descriptor, which poll skips.
  if (input.empty()) ::close(in), in = -1;
  int out = fromChild[0];
  int err = errorsFromChild[0];
  // Reads what is there from one of the child's outputs; closes it at its end.
  auto drain = [](int& fd, std::string& into) {
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      into.append(buffer, static_cast<std::size_t>(n));
      return;
    }
    ::close(fd);
    fd = -1;
  };
  // Only the two outputs keep the loop going; input still unsent when both have ended is dropped.
  while (out >= 0 || err >= 0) {
    pollfd fds[3] = {{out, POLLIN, 0}, {err, POLLIN, 0}, {in, POLLOUT, 0}};
    // The 20 seconds start anew on each pass, so they bound silence, not the whole run.
    if (::poll(fds, 3, 20000) <= 0) {
      ::kill(pid, SIGKILL);  // a hung program fails the test by its status
      break;
    }
    // An error event means the child no longer reads. With SIGPIPE ignored, the write then returns
    // -1 and the rest of the input is given up. `written` carries partial writes over to the next
    // pass.
    if (in >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n = ::write(in, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0 || written == input.size()) ::close(in), in = -1;
    }
    if (out >= 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) drain(out, result.output);
    if (err >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) drain(err, result.errors);
  }
  if (in >= 0) ::close(in);
  if (out >= 0) ::close(out);
  if (err >= 0) ::close(err);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by SIGKILL, signal 9, reports 128 + 9 = 137.
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace quarnel::testing
