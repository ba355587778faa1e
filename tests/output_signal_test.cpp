// A termination signal that comes while a board file is being written waits
// until the file is done: the target is complete and nothing is left behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "runtime/output_files.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

using testing::TempDir;

TEST(OutputFileSignals, ASignalDuringWritingTakesEffectAfterTheClose) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(sig);
    TempDir dir;
    dir.write("cave.brd", "old board");
    const std::string target = (dir / "cave.brd").string();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(sig, SIG_DFL);
      OutputFiles files;
      files.openPath(1, target);
      files.append(1, std::string(3000, 'a'));
      ::kill(::getpid(), sig);  // held back while the file is open
      files.append(1, std::string(3000, 'b'));
      files.close(1);           // delivered here, once the file is in place
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the signal still ends the process";
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_EQ(TempDir::read(target), std::string(3000, 'a') + std::string(3000, 'b'));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";
  }
}

TEST(OutputFileSignals, ASignalBeforeAnAbandonedFileKeepsTheOldOne) {
  TempDir dir;
  dir.write("cave.brd", "old board");
  const std::string target = (dir / "cave.brd").string();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGTERM, SIG_DFL);
    OutputFiles files;
    files.openPath(1, target);
    files.append(1, std::string(3000, 'a'));
    ::kill(::getpid(), SIGTERM);
    files.abandonAll();
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(TempDir::read(target), "old board");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace quarnel
