// A termination signal that comes while a board file is being written waits
// until the file is done with: closed, the target is the complete new file;
// dropped, it is the old one. Either way nothing is left behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "files/output_files.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

using testing::TempDir;

TEST(OutputFileSignals, ASignalDuringWritingTakesEffectOnceTheFileIsDone) {
  struct Case {
    const char* name;
    int signal;
    bool close;  // closed, or dropped as at an error ending
    std::string expected;
  };
  const std::string written = std::string(3000, 'a') + std::string(3000, 'b');
  for (const Case& c : {Case{"SIGTERM, closed", SIGTERM, true, written}, Case{"SIGHUP, closed", SIGHUP, true, written},
                        Case{"SIGINT, closed", SIGINT, true, written},
                        Case{"SIGTERM, dropped", SIGTERM, false, "old board"}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("cave.brd", "old board");
    const std::string target = (dir / "cave.brd").string();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(c.signal, SIG_DFL);
      OutputFiles files;
      files.openPath(1, target);
      files.append(1, std::string(3000, 'a'));
      ::kill(::getpid(), c.signal);  // held back while the file is open
      files.append(1, std::string(3000, 'b'));
      if (c.close) files.close(1);   // delivered here, once the file is in place
      else files.abandonAll();       // or here, once the temporary file is gone
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the signal still ends the process";
    EXPECT_EQ(WTERMSIG(status), c.signal);
    EXPECT_EQ(TempDir::read(target), c.expected);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";
  }
}

}  // namespace
}  // namespace quarnel
