// Scripted stand-ins for the console's devices: a display that records what
// it was asked to show, a key source fed from a list, and a byte sink into a
// string. With them every console operation runs without a terminal.
#pragma once

#include <chrono>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/console_device.h"
#include "screen/key.h"
#include "screen/text_screen.h"

namespace quarnel::testing {

class ScriptedDisplay : public Display {
 public:
  void show(const TextScreen& screen, const CursorView& cursor) override;
  void beep() override { ++beeps; }

  int shows = 0;
  int beeps = 0;
  CursorView lastCursor{};
  TextScreen lastScreen{};            // the content at the last show()
  std::vector<CursorView> cursors;    // every cursor shown, in order
};

// Keys in the order they are typed. A Timeout entry marks a pause of the
// typist: a zero-timeout poll stops there, a blocking wait passes over it.
// When the script is used up, the input has ended.
class ScriptedKeys : public KeySource {
 public:
  ScriptedKeys() = default;
  explicit ScriptedKeys(std::vector<KeyEvent> events, bool keyboard = true);

  KeyEvent next(std::optional<std::chrono::milliseconds> timeout) override;
  // Drops the keys typed so far: those up to the next pause.
  void discardTypedAhead() override;
  bool isKeyboard() const override { return keyboard; }

  ScriptedKeys& add(const Key& key);
  ScriptedKeys& type(std::string_view bytes);  // each byte as its character key
  ScriptedKeys& pause();
  ScriptedKeys& end();  // no more keys: the input ends here

  std::size_t remaining() const { return events_.size(); }

  bool keyboard = true;
  int discards = 0;
  int reads = 0;       // blocking waits
  int polls = 0;       // zero-timeout polls

 private:
  std::deque<KeyEvent> events_;
};

KeyEvent keyEvent(const Key& key);
KeyEvent pauseEvent();
KeyEvent endEvent();

class StringSink : public ByteSink {
 public:
  void write(std::string_view bytes) override { text.append(bytes); }
  void flush() override { ++flushes; }

  std::string text;
  int flushes = 0;
};

// The glyphs of one screen row (1-25), columns `first` to `last` (1-80), as a string.
std::string rowText(const TextScreen& screen, int row, int first = 1, int last = kScreenColumns);

}  // namespace quarnel::testing
