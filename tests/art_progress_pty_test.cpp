// The progress line of a long batch, as a person at the terminal sees it:
// shown while the batch runs, gone at its end, never mixed into the lines
// that report a file.
#include <gtest/gtest.h>

#include <string>

#include "support/art_runs.h"
#include "support/pty_terminal.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

using testing::PtyOptions;
using testing::PtyTerminal;
using testing::TempDir;

TEST(ArtProgress, ALongBatchAtATerminalShowsProgressAndLeavesOnlyItsReports) {
  TempDir dir;
  PtyOptions options;
  options.program = QUARNEL_ART_BINARY;
  options.workingDir = dir.path();
  options.args = {"import"};
  for (int i = 1; i <= 30; ++i) {
    const std::string name = "f" + std::to_string(i) + ".bin";
    if (i != 15) dir.write(name, std::string(4000, 'A'));
    options.args.push_back(name);
  }
  PtyTerminal terminal(options);
  const auto exit = terminal.waitExit();
  ASSERT_TRUE(exit && exit->exited);
  EXPECT_EQ(exit->code, 1);
  EXPECT_NE(terminal.output().find("quarnel-art: 30 of 30 files"), std::string::npos) << terminal.output();
  EXPECT_EQ(terminal.rowText(0), "quarnel-art: f15.bin: cannot open: No such file or directory")
      << terminal.screenText();
  EXPECT_EQ(terminal.rowText(1), "quarnel-art: 30 files: 29 done, 0 with warnings, 1 failed") << terminal.screenText();
  EXPECT_EQ(terminal.rowText(2), "") << terminal.screenText();
}

}  // namespace
}  // namespace quarnel
