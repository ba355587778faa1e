// The program as a user installs it: `cmake --install` into a prefix of its
// own, then run in a folder of images that holds no intro screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "screen/cp437.h"
#include "support/pty_terminal.h"
#include "support/screen_files.h"
#include "support/temp_dir.h"

namespace quarnel {
namespace {

using testing::TempDir;

// Single quotes keep a path that holds blanks or shell characters such as $ one word for the
// shell.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

TEST(Install, AFolderWithoutAnIntroShowsTheInstalledOne) {
  TempDir scratch;
  const auto build = scratch / "build";
  const auto prefix = scratch / "prefix";
  // A build of its own, configured for this prefix, as `make install` would be.
  const std::string cmake = quoted(QUARNEL_CMAKE);
  // Configure, build and install are joined by &&, so a step that fails stops the rest and gives a
  // non-zero status.
  const std::string commands =
      cmake + " -S " + quoted(QUARNEL_SOURCE_DIR) + " -B " + quoted(build) + " -DQUARNEL_TESTS=OFF" +
      " -DCMAKE_CXX_COMPILER=" + quoted(QUARNEL_CXX_COMPILER) + " -DCMAKE_INSTALL_PREFIX=" + quoted(prefix) +
      " && " + cmake + " --build " + quoted(build) + " -j 4 --target quarnel quarnel-art && " + cmake + " --install " +
      quoted(build);
  const auto log = scratch / "install.log";
  ASSERT_EQ(std::system((commands + " >" + quoted(log) + " 2>&1 </dev/null").c_str()), 0) << TempDir::read(log);
  const auto installedIntro = prefix / "share" / "quarnel" / "INTRO.SCR";
  // A fatal check, because the comparison further down reads its expected screen from this file.
  ASSERT_TRUE(std::filesystem::exists(installedIntro)) << TempDir::read(log);
  EXPECT_TRUE(std::filesystem::exists(prefix / "share" / "man" / "man1" / "quarnel.1"));

  const auto images = scratch / "images";
  std::filesystem::create_directory(images);
  // The folder gets one image and no intro, so the intro has to be found elsewhere.
  std::filesystem::copy_file(std::string(QUARNEL_SOURCE_DIR) + "/examples/cave.bsv", images / "cave.bsv");
  testing::PtyOptions options;
  options.program = (prefix / "bin" / "quarnel").string();
  options.workingDir = images;
  testing::PtyTerminal term(options);
  ASSERT_TRUE(term.waitForText("Q U A R N E L")) << term.screenText();
  // The title can arrive before the rest of the screen, so the cells are compared only after the
  // output has settled.
  term.settle();
  const TextScreen intro = testing::screenOfImageFile(installedIntro);
  for (int row = 0; row < kScreenRows; ++row)
    for (int column = 0; column < kScreenColumns; ++column) {
      // The image file holds code page 437 bytes and the terminal holds Unicode, so each glyph is
      // mapped first.
      const char32_t want = cp437::toUnicode(intro.glyph(TextScreen::cellAt(column, row)));
      ASSERT_EQ(term.cell(row, column).ch, want) << "row " << row << ", column " << column;
    }
  term.send("q");
  // The name is padded to eight columns: "cave", four blanks, then ".bsv".
  ASSERT_TRUE(term.waitForText("cave    .bsv")) << term.screenText();
}

}  // namespace
}  // namespace quarnel
