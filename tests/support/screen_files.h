// Screen image files for tests: a whole screen as the bytes of a file, and
// the screen that a whole-screen image file holds.
#pragma once

#include <filesystem>
#include <string>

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

// The screen held by a whole-screen image file.
TextScreen screenOfImageFile(const std::filesystem::path& file);

}  // namespace quarnel::testing
