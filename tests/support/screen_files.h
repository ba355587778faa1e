// Screen image files for tests: a whole screen as the bytes of a file, and
// the screen that a whole-screen image file holds.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/error_code.h"
#include "screen/text_screen.h"

namespace quarnel::testing {

// The seven header bytes of a screen image file: marker, load segment, load
// offset, data length, the numbers low byte first.
std::string imageHeader(int segment, int offset, int length, char marker = '\xFD');

// The seven header bytes of a whole-screen image, then the screen's bytes.
std::string wholeScreenImage(const TextScreen& screen);

// A screen whose every byte is known and differs from a blank screen, so
// that any change shows.
TextScreen knownScreen();

// The known screen with `bytes` written from offset `at` on.
TextScreen knownScreenWith(int at, const std::string& bytes);

// The screen held by the bytes of a whole-screen image, and by such a file.
TextScreen screenOfImage(const std::string& image);
TextScreen screenOfImageFile(const std::filesystem::path& file);

// Loads the image file `name` into `screen`; the error number raised, if any.
std::optional<ErrorCode> loadError(TextScreen& screen, const std::string& name);

}  // namespace quarnel::testing
