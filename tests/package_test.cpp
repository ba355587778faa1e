// The Debian package as `make package` builds it, in a build folder of its
// own: what it holds, and both programs run from its unpacked files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "board/board_file.h"
#include "support/run_process.h"
#include "support/screen_files.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

bool commandExists(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command with its output in `log`; true when it succeeds.
bool run(const std::string& command, const fs::path& log) {
  return std::system((command + " >" + quoted(log) + " 2>&1 </dev/null").c_str()) == 0;
}

TEST(Package, HoldsBothProgramsAndTheyRunFromIt) {
  for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps", "cpack", "file"})
    if (!commandExists(tool)) GTEST_SKIP() << tool << " is not installed: the package cannot be built here";
  TempDir scratch;
  const fs::path out = scratch / "out";
  // The make running the tests must not hand its job slots to this one.
  const std::string make = std::string("env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS make -C ") +
                           quoted(QUARNEL_SOURCE_DIR) + " package JOBS=4 BUILD=" + quoted(out) +
                           " PACKAGE_BUILD=" + quoted(scratch / "build") +
                           " CMAKE_ARGS=-DCMAKE_CXX_COMPILER=" + quoted(QUARNEL_CXX_COMPILER);
  const fs::path log = scratch / "package.log";
  ASSERT_TRUE(run(make, log)) << TempDir::read(log);

  fs::path package;
  for (const auto& entry : fs::directory_iterator(out))
    if (entry.path().extension() == ".deb") package = entry.path();
  ASSERT_FALSE(package.empty()) << TempDir::read(log);
  EXPECT_EQ(package.filename().string().rfind(std::string("quarnel_") + QUARNEL_VERSION + "-", 0), 0u) << package;

  const fs::path listing = scratch / "listing.txt";
  ASSERT_TRUE(run("dpkg-deb -c " + quoted(package), listing)) << TempDir::read(listing);
  const std::string contents = TempDir::read(listing);
  for (const char* file : {
           "./usr/bin/quarnel\n",
           "./usr/bin/quarnel-art\n",
           "./usr/share/man/man1/quarnel.1.gz\n",
           "./usr/share/man/man1/quarnel-art.1.gz\n",
           "./usr/share/quarnel/INTRO.SCR\n",
           "./usr/share/bash-completion/completions/quarnel-art\n",
           "./usr/share/zsh/vendor-completions/_quarnel-art\n",
           "./usr/share/doc/quarnel/copyright\n",
           "./usr/share/doc/quarnel/changelog.gz\n",
           "./usr/share/doc/quarnel/changelog.Debian.gz\n",
           "./usr/share/doc/quarnel/README.md\n",
       })
    EXPECT_NE(contents.find(file), std::string::npos) << file << " is not in the package:\n" << contents;

  // Folders and files that only root may change, whatever the umask.
  EXPECT_EQ(contents.find("drwxrwx"), std::string::npos) << contents;
  EXPECT_EQ(contents.find("-rw-rw"), std::string::npos) << contents;

  const fs::path root = scratch / "root";
  ASSERT_TRUE(run("dpkg-deb -x " + quoted(package) + " " + quoted(root), log)) << TempDir::read(log);
  const auto version = testing::runProcess((root / "usr/bin/quarnel-art").string(), {"--version"}, "", scratch.path());
  EXPECT_EQ(version.exitStatus, 0) << version.errors;
  EXPECT_EQ(version.output, std::string("quarnel-art ") + QUARNEL_VERSION + "\n");
  EXPECT_EQ(TempDir::read(root / "usr/share/doc/quarnel/copyright"),
            TempDir::read(fs::path(QUARNEL_SOURCE_DIR) / "LICENSE"));
  // Built for /usr: the program looks for its intro where the package puts it.
  EXPECT_NE(TempDir::read(scratch / "build" / "CMakeCache.txt").find("\nCMAKE_INSTALL_PREFIX:PATH=/usr\n"),
            std::string::npos);

  // A scripted conversion with the packaged intro, and a picture drawn.
  const fs::path images = scratch / "images";
  fs::create_directory(images);
  fs::copy_file(root / "usr/share/quarnel/INTRO.SCR", images / "INTRO.SCR");
  fs::copy_file(fs::path(QUARNEL_SOURCE_DIR) / "examples/cave.bsv", images / "cave.bsv");
  const auto conversion =
      testing::runProcess((root / "usr/bin/quarnel").string(), {}, "xcave\nThe Cave\n", images);
  EXPECT_EQ(conversion.exitStatus, 0) << conversion.output << conversion.errors;
  EXPECT_EQ(TempDir::read(images / "cave.brd"),
            boardFileImage(testing::screenOfImageFile(images / "cave.bsv").bytes(), "The Cave", false));
  const auto render =
      testing::runProcess((root / "usr/bin/quarnel-art").string(), {"render", "cave.bsv"}, "", images);
  EXPECT_EQ(render.exitStatus, 0) << render.errors;
  EXPECT_EQ(TempDir::read(images / "cave.png").substr(0, 8), "\x89PNG\r\n\x1a\n");

  if (!commandExists("lintian")) GTEST_SKIP() << "lintian is not installed: the package was not checked by it";
  const fs::path findings = scratch / "lintian.txt";
  EXPECT_TRUE(run("lintian --fail-on error " + quoted(package), findings)) << TempDir::read(findings);
}

}  // namespace
}  // namespace quarnel
