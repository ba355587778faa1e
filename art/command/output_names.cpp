// Loadable, distinct output names.
#include "art/command/output_names.h"

#include <filesystem>

#include "art/formats/format_table.h"
#include "core/byte_string.h"
#include "files/file_name.h"
#include "screen/cp437.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;

// Whether the character comes back from being typed: an ASCII byte the
// name check takes (but DEL, the erase key at a terminal), or a character
// whose code page 437 code (128 or above: the codes below are controls to
// the prompt) names it again.
bool isLoadable(char32_t character, std::string_view utf8) {
  constexpr char32_t kDelete = 0x7F;
  if (character < 0x80) return character != '.' && character != kDelete && isNameByte(static_cast<char>(character));
  const auto code = cp437::fromUnicode(character);
  return code && *code >= 0x80 && cp437::bytesToUtf8Name(std::string(1, static_cast<char>(*code))) == utf8;
}

}  // namespace

std::string loadableStem(std::string_view stem) {
  std::string loadable;
  while (!stem.empty()) {
    // A byte that is not UTF-8 is a character of its own, and never loadable.
    const auto decoded = cp437::decodeUtf8(stem);
    const std::size_t length = decoded ? decoded->length : 1;
    const std::string_view utf8 = stem.substr(0, length);
    loadable += decoded && isLoadable(decoded->ch, utf8) ? std::string(utf8) : "_";
    stem.remove_prefix(length);
  }
  return loadable.empty() ? "_" : loadable;
}

std::string OutputNames::pathFor(const std::string& input, const OutputOption& option, std::string_view extension,
                                 std::vector<std::string>& warnings) {
  const fs::path natural = outputPathFor(input, option, extension);
  // The outputs quarnel loads by name.
  const std::string screenImageExtension = formatExtension(ArtFormat::bsv);
  const bool screenImage = extension == screenImageExtension;
  if (!option.path.empty() && !option.folder) {
    const fs::path given(option.path);
    if (screenImage && option.path != kStandardOutput) {
      const std::string loadable = loadableStem(given.stem().string()) + screenImageExtension;
      if (foldCase(given.filename().string()) != foldCase(loadable))
        warnings.push_back("quarnel cannot load " + given.filename().string() + " by name (it could load " +
                           loadable + ")");
    }
    return option.path;
  }
  const fs::path folder = natural.parent_path();
  const std::string folderKey = (folder.empty() ? fs::path(".") : folder).lexically_normal().string();
  const std::string naturalName = natural.filename().string();
  const std::string own = screenImage ? loadableStem(natural.stem().string()) : natural.stem().string();
  const std::string ownName = own + std::string(extension);
  std::string inputExtension = fs::path(input).extension().string();
  if (!inputExtension.empty()) inputExtension = foldCase(loadableStem(inputExtension.substr(1)));
  std::string name = ownName;
  // A later output that would meet an earlier one: "-xb", or "-2" for an
  // input without an extension, then "-xb-2" or "-3" and so on.
  for (int attempt = 1; taken_.contains({folderKey, foldCase(name)}); ++attempt) {
    std::string suffix = inputExtension.empty() ? "" : "-" + inputExtension;
    const int number = inputExtension.empty() ? attempt + 1 : attempt;
    if (number > 1) suffix.append("-").append(std::to_string(number));
    name = own + suffix + std::string(extension);
  }
  taken_.insert({folderKey, foldCase(name)});
  if (name != naturalName) {
    std::string why;
    if (ownName != naturalName) why = "quarnel cannot load " + naturalName + " by name";
    if (name != ownName) why += (why.empty() ? "" : ", and ") + ownName + " is another input's output in this call";
    warnings.push_back("written as " + name + ", not " + naturalName + ": " + why);
  }
  return (folder / name).string();
}

}  // namespace quarnel
