// Choosing and fitting a board's name.
#include "art/command/board_name.h"

#include <filesystem>
#include <utility>

#include "art/formats/text_encoding.h"
#include "board/board_file.h"

namespace quarnel {

ByteString boardNameFor(const std::optional<std::string>& given, const std::string& path, const ArtFile& image,
                        std::vector<std::string>& warnings) {
  const auto size = static_cast<std::size_t>(kBoardNameMaxLength);
  if (given) return commandLineField(*given, size, "the board name", warnings);
  // A board and a SAUCE title hold code page 437 already; a file's name is UTF-8.
  ByteString own;
  if (image.board) own = image.board->name;
  else if (image.sauce && !image.sauce->title.empty()) own = image.sauce->title;
  else return commandLineField(std::filesystem::path(path).stem().string(), size, "the board name", warnings);
  return cutField(std::move(own), size, "the board name", warnings);
}

}  // namespace quarnel
