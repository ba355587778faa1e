// Drawing cells through libansilove's binary renderer, which takes them as
// they stand, a given number to a row.
//
// The library brings in its image library and some fifty shared libraries
// behind that, which take longer to load than a whole import takes; it is
// loaded only when a picture is drawn, so that every other subcommand starts
// at once.
#include "art/picture/png_picture.h"

#include <ansilove.h>
#include <dlfcn.h>

#include "art/picture/art_image.h"

namespace quarnel {
namespace {

constexpr std::uint8_t kBlink = 0x80;

#define QUARNEL_TEXT_OF(value) #value
#define QUARNEL_TEXT(value) QUARNEL_TEXT_OF(value)
constexpr const char* kLibraryName = "libansilove.so." QUARNEL_TEXT(ANSILOVE_VERSION_MAJOR);

struct AnsiloveCalls {
  decltype(&ansilove_init) init = nullptr;
  decltype(&ansilove_binary) binary = nullptr;
  decltype(&ansilove_error) error = nullptr;
  decltype(&ansilove_clean) clean = nullptr;
};

template <typename Call>
void find(void* library, const char* name, Call& call) {
  void* address = ::dlsym(library, name);
  if (address == nullptr) throw ArtError(std::string("the picture library has no ") + name);
  call = reinterpret_cast<Call>(address);
}

// Loaded once, on first use; kept until the program ends.
const AnsiloveCalls& ansilove() {
  static const AnsiloveCalls calls = [] {
    void* library = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      const char* reason = ::dlerror();
      throw ArtError(std::string("cannot load the picture library: ") + (reason != nullptr ? reason : kLibraryName));
    }
    AnsiloveCalls found;
    find(library, "ansilove_init", found.init);
    find(library, "ansilove_binary", found.binary);
    find(library, "ansilove_error", found.error);
    find(library, "ansilove_clean", found.clean);
    return found;
  }();
  return calls;
}

// Frees what the renderer holds on every way out.
class Renderer {
 public:
  Renderer() : calls_(ansilove()) { calls_.init(&context_, &options_); }
  ~Renderer() {
    context_.buffer = nullptr;  // the cells belong to the caller
    context_.length = 0;
    calls_.clean(&context_);
  }
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  std::string draw(std::vector<std::uint8_t>& cells, int columns, const PictureOptions& picture) {
    options_.columns = static_cast<std::int16_t>(columns);
    options_.font = picture.font.rendererFont;
    options_.bits = picture.nineDotCells ? 9 : 8;
    options_.icecolors = picture.iceColours;
    context_.buffer = cells.data();
    context_.length = cells.size();
    if (calls_.binary(&context_, &options_) != 0 || context_.png.buffer == nullptr || context_.png.length <= 0) {
      const char* reason = calls_.error(&context_);
      throw ArtError(std::string("the picture could not be drawn: ") + (reason != nullptr ? reason : "renderer failure"));
    }
    return {reinterpret_cast<const char*>(context_.png.buffer), static_cast<std::size_t>(context_.png.length)};
  }

 private:
  const AnsiloveCalls& calls_;
  ansilove_ctx context_{};
  ansilove_options options_{};
};

}  // namespace

std::string renderPicture(const WindowCells& cells, const PictureOptions& options) {
  return renderPicture(std::vector<std::uint8_t>(cells.begin(), cells.end()), kScreenColumns, options);
}

std::string renderPicture(std::vector<std::uint8_t> cells, int columns, const PictureOptions& options) {
  if (columns <= 0 || columns > kMaxPictureColumns || cells.empty() ||
      cells.size() % (static_cast<std::size_t>(columns) * 2) != 0)
    throw ArtError("the picture could not be drawn: its cells do not fill whole rows of at most " +
                   std::to_string(kMaxPictureColumns));
  if (!options.iceColours) {
    // The renderer would draw a blinking cell on grey; a still picture shows
    // the background it blinks over.
    for (std::size_t at = 1; at < cells.size(); at += 2) cells[at] = static_cast<std::uint8_t>(cells[at] & ~kBlink);
  }
  Renderer renderer;
  return renderer.draw(cells, columns, options);
}

}  // namespace quarnel
