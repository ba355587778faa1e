// The console: the one object through which the program prints, clears,
// moves the cursor, reads lines and waits for keys. It works on the
// TextScreen's bytes and only asks its devices to show them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include "core/byte_string.h"
#include "screen/console_device.h"
#include "screen/showable.h"
#include "screen/text_screen.h"

namespace quarnel {

// Rows 1-24 are the text area, which scrolls; row 25 never does.
inline constexpr int kTextAreaRows = 24;
// The cursor column after a glyph in column 80: the wrap waits for the next
// glyph.
inline constexpr int kPendingWrapColumn = kScreenColumns + 1;

// The printing codes that move the cursor, clear or beep instead of showing
// a glyph: 7, 9-13 and 28-31.
constexpr bool actsWhenPrinted(std::uint8_t byte) {
  return byte == 7 || (byte >= 9 && byte <= 13) || (byte >= 28 && byte <= 31);
}

class Console {
 public:
  // `redirectedOutput` is set when standard output is not the terminal:
  // printing then goes there as bytes instead of into the screen.
  Console(TextScreen& screen, Display& display, KeySource& keys, ByteSink* redirectedOutput = nullptr);

  // Direct reads and writes by offset 0-3999; they leave the console state alone.
  std::uint8_t peek(int offset) const;
  void poke(int offset, std::uint8_t value);

  void clearScreen();
  void setColours(int foreground, int background);  // raises 5 outside 0-31 / 0-15
  void moveCursor(int row, int column);              // 1-based; raises 5 outside the range

  void printChar(std::uint8_t byte);
  void printText(const ByteString& text);
  void printTextAndEndLine(const ByteString& text);  // with the fit rule
  void printNumber(std::int32_t number);
  void endLine();
  int cursorColumn() const;  // 1-81; with redirected output, the column of that output
  int cursorRow() const;     // 1-25
  int lineWidth() const { return kScreenColumns; }

  // Reads one line with editing; raises the break (0x800D) on Ctrl-C and
  // 62 when redirected input ends.
  ByteString readLine(const ByteString& prompt, bool endLineAfter);
  // Waits for one key; throws QuietEnd when redirected input has ended.
  std::uint8_t waitKey();
  void discardTypedKeys();
  void beep();

  // Writes a report as a byte stream at the cursor: carriage return to column
  // 1, line feed to the next row, every other byte a glyph that keeps the
  // cell's attribute. Redirected, the bytes go to standard output unchanged.
  void writeStream(const ByteString& bytes);

  // Shows the current content, as at every key wait and at the end.
  void refresh();

  // Where printing goes, for what a name shows as there (showable()).
  Showing showing() const { return outputRedirected() ? Showing::Redirected : Showing::Screen; }

  bool keyLineOn() const { return keyLine_; }
  std::uint8_t currentAttribute() const { return attribute_; }
  TextScreen& screen() { return screen_; }
  const TextScreen& screen() const { return screen_; }

  // What the line editor builds on: it draws the line it edits itself.
  // The cursor's column on the screen, whatever the redirected output's:
  // 81 when a row is full and the next glyph goes to the next row.
  int screenColumn() const { return column_; }
  // Puts the cursor anywhere on the screen, column 81 included; no checks.
  void placeCursor(int row, int column);
  bool outputRedirected() const { return out_ != nullptr; }
  // To column 1 of the next row, scrolling rows 1-24 up from row 24.
  void newLine();
  void scrollTextArea();
  void toggleKeyLine();
  // Shows the screen with `cursor`, then waits for the next key.
  KeyEvent nextKey(const CursorView& cursor);
  // A key that a person has typed already, taken without waiting; never
  // one of redirected input, whose bytes were not typed.
  std::optional<KeyEvent> typedKey();

 private:
  // Writes one glyph at the console cursor, wrapping first from column 81.
  void putGlyph(std::uint8_t glyph);
  void drawKeyLine();
  void printRedirected(std::uint8_t byte);
  // Makes a new line first when `length` bytes would not fit on the rest of the row.
  void applyFitRule(std::size_t length);
  CursorView hiddenCursor() const;

  TextScreen& screen_;
  Display& display_;
  KeySource& keys_;
  ByteSink* out_;

  int row_ = 1;
  int column_ = 1;
  std::uint8_t attribute_ = kLightGreyOnBlack;
  bool keyLine_ = false;
  int outColumn_ = 1;  // column of redirected output, for the fit rule
};

}  // namespace quarnel
