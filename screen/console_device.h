// What the console needs from the outside world: a display that shows the
// text screen, a source of keys, and a sink for redirected output. The
// terminal layer provides the real ones; tests provide scripted ones.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "screen/key.h"
#include "screen/text_screen.h"

namespace quarnel {

enum class CursorShape { Underline, Block };

struct CursorView {
  bool visible = false;
  int row = 0;     // 0-24
  int column = 0;  // 0-79
  CursorShape shape = CursorShape::Underline;
  friend bool operator==(const CursorView&, const CursorView&) = default;
};

class Display {
 public:
  virtual ~Display() = default;
  // Brings what the user sees up to date with the screen and the cursor.
  virtual void show(const TextScreen& screen, const CursorView& cursor) = 0;
  virtual void beep() = 0;
};

struct KeyEvent {
  enum class Kind { Key, Timeout, End };
  Kind kind = Kind::Key;
  Key key{};
};

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Waits up to `timeout` for the next key (forever when there is none);
  // a zero timeout only takes a key that is already there.
  virtual KeyEvent next(std::optional<std::chrono::milliseconds> timeout) = 0;
  // Drops every key typed so far and not yet read.
  virtual void discardTypedAhead() = 0;
  // True when a person types the keys; only then are fast keys gathered.
  virtual bool isKeyboard() const = 0;
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(std::string_view bytes) = 0;
  virtual void flush() = 0;
};

}  // namespace quarnel
