// Drawing the window through libansilove's binary renderer, which takes the
// cells as they stand, 80 to a row.
#include "art/art_picture.h"

#include <ansilove.h>

#include "art/art_image.h"

namespace quarnel {
namespace {

constexpr std::uint8_t kBlink = 0x80;

// Frees what the renderer holds on every way out.
class Renderer {
 public:
  Renderer() { ansilove_init(&context_, &options_); }
  ~Renderer() {
    context_.buffer = nullptr;  // the cells belong to the caller
    context_.length = 0;
    ansilove_clean(&context_);
  }
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  std::string draw(WindowCells& cells, const PictureOptions& picture) {
    options_.columns = kWindowColumns;
    options_.font = ANSILOVE_FONT_CP437;
    options_.bits = picture.nineDotCells ? 9 : 8;
    options_.icecolors = picture.iceColours;
    context_.buffer = cells.data();
    context_.length = cells.size();
    if (ansilove_binary(&context_, &options_) != 0 || context_.png.buffer == nullptr || context_.png.length <= 0) {
      const char* reason = ansilove_error(&context_);
      throw ArtError(std::string("the picture could not be drawn: ") + (reason != nullptr ? reason : "renderer failure"));
    }
    return {reinterpret_cast<const char*>(context_.png.buffer), static_cast<std::size_t>(context_.png.length)};
  }

 private:
  ansilove_ctx context_{};
  ansilove_options options_{};
};

}  // namespace

std::string renderPicture(const WindowCells& cells, const PictureOptions& options) {
  WindowCells drawn = cells;
  if (!options.iceColours) {
    // The renderer would draw a blinking cell on grey; a still picture shows
    // the background it blinks over.
    for (std::size_t at = 1; at < drawn.size(); at += 2) drawn[at] = static_cast<std::uint8_t>(drawn[at] & ~kBlink);
  }
  Renderer renderer;
  return renderer.draw(drawn, options);
}

}  // namespace quarnel
