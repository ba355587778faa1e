// Finding the intro screen. QUARNEL_INTRO_DIR is where `make install` puts
// the shipped one, fixed when the build is configured.
#include "flow/intro_screen.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "files/file_name.h"
#include "files/screen_image.h"

namespace quarnel {
namespace {

constexpr const char* kIntroName = "INTRO.SCR";

bool missing(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

}  // namespace

void loadIntroScreen(TextScreen& screen) {
  const std::string here = checkFileName(kIntroName, NameUse::Loader);
  const std::string installed = std::string(QUARNEL_INTRO_DIR) + "/" + kIntroName;
  loadScreenImageFile(screen, missing(here) && !missing(installed) ? installed : here);
}

}  // namespace quarnel
