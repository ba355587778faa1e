// Finding the intro screen. QUARNEL_INTRO_DIR is where `make install` puts
// the shipped one, fixed when the build is configured; a program started
// from the build folder it was built in, not installed yet, shows the one
// in the source tree it was built from (QUARNEL_BUILD_DIR and
// QUARNEL_SOURCE_INTRO, fixed the same way).
#include "flow/intro_screen.h"

#include <sys/stat.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "files/file_name.h"
#include "files/screen_image.h"

namespace quarnel {
namespace {

constexpr const char* kIntroName = "INTRO.SCR";

bool missing(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

// The program's own folder, as the kernel knows it; empty where it cannot tell.
std::filesystem::path programFolder() {
  std::error_code failure;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
  return failure ? std::filesystem::path() : program.parent_path();
}

// The intro shipped with the program: the installed one, or, for a program
// run from its build folder, the one in its source tree.
std::string shippedIntro() {
  std::string installed = std::string(QUARNEL_INTRO_DIR) + "/" + kIntroName;
  if (!missing(installed)) return installed;
  std::error_code failure;
  if (std::filesystem::equivalent(programFolder(), QUARNEL_BUILD_DIR, failure) && !missing(QUARNEL_SOURCE_INTRO))
    return QUARNEL_SOURCE_INTRO;
  return {};
}

}  // namespace

void loadIntroScreen(TextScreen& screen) {
  const std::string here = checkFileName(kIntroName, NameUse::Loader);
  const std::string shipped = missing(here) ? shippedIntro() : std::string();
  loadScreenImageFile(screen, shipped.empty() ? here : shipped);
}

}  // namespace quarnel
