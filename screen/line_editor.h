// The line read: a prompt, then one line typed with the editing keys into a
// buffer of up to 255 bytes that shows on the screen as it is edited.
#pragma once

#include <cstddef>
#include <optional>

#include "screen/console.h"
#include "screen/key_action.h"

namespace quarnel {

inline constexpr std::size_t kMaxLineLength = 255;
inline constexpr std::size_t kMaxGatheredKeys = 16;

class LineEditor {
 public:
  explicit LineEditor(Console& console) : console_(console) {}

  // Runs one line read; the console cursor ends as the caller asked.
  ByteString read(const ByteString& prompt, bool endLineAfter);

 private:
  struct Cell {
    int row;
    int column;
  };

  KeyEvent nextEvent();
  ByteString gatherTypedBytes(std::uint8_t first);
  // Returns true when the line read is over.
  bool act(EditAction action, const Key& key);
  void typeBytes(const ByteString& bytes);
  bool typeOne(std::uint8_t byte);
  bool fits(std::size_t count) const;
  void wordLeft();
  void wordRight();

  Cell cellOf(std::size_t index) const;
  bool visible(int row) const;
  void scrollInto(int row);
  void redraw();
  void putGlyph(Cell cell, std::uint8_t glyph);
  void moveConsoleCursorToEnd();
  void finishLine(bool endLineAfter);
  CursorView cursorView() const;

  Console& console_;
  ByteString line_;
  std::size_t position_ = 0;
  bool insert_ = false;
  int startRow_ = 1;
  int startColumn_ = 1;
  std::size_t shownLength_ = 0;
  std::optional<KeyEvent> pending_;
};

}  // namespace quarnel
