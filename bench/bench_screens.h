// The screens the benchmarks work on: a blank one, a noisy one in which
// every cell differs in colour from the one before it, and a typical board
// picture (the shipped cave example).
#pragma once

#include <string>
#include <vector>

#include "screen/text_screen.h"

namespace quarnel::bench {

struct NamedScreen {
  std::string name;
  TextScreen screen;
};

TextScreen blankScreen();
TextScreen noisyScreen();
TextScreen typicalScreen();

// The three, in that order.
std::vector<NamedScreen> benchScreens();

// Writes a full-screen image file (header and 4,000 bytes) of `screen`.
void writeScreenImage(const std::string& path, const TextScreen& screen);

}  // namespace quarnel::bench
