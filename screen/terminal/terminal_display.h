// Draws the text screen on a terminal: 80 x 25 cells at its top-left, each
// glyph as its Unicode character in explicit colours, sending only what
// changed since the last frame.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "screen/console_device.h"
#include "screen/terminal/colour_palette.h"
#include "screen/text_screen.h"

namespace quarnel {

class TerminalDisplay : public Display {
 public:
  // Draws on `fd`, which stays owned by the caller.
  TerminalDisplay(int fd, ColourMode mode);

  void show(const TextScreen& screen, const CursorView& cursor) override;
  void beep() override;

  // Forgets what the terminal shows, so the next frame is drawn in full
  // (after a resize, or when the terminal was given away for a while).
  void invalidate();
  // Draws the last frame again in full; nothing before the first show().
  void redraw();
  // Hands the terminal back: colours reset, the cursor shown in the
  // terminal's own shape, and the alternate screen left, so the shell's
  // screen shows again as it was. With keepFinalScreen() asked for, the
  // last frame is then printed there as lines of text.
  void leave();
  // Makes the next leave() print the last frame on the shell's screen, so
  // that a report stays readable in its scrollback.
  void keepFinalScreen() { keepFinalScreen_ = true; }

  // Whether the terminal shows the too-small notice instead of the screen.
  bool showsNotice() const { return noticeShown_.has_value(); }

  // How many bytes have gone to the terminal so far.
  std::size_t bytesWritten() const { return bytesWritten_; }

 private:
  struct Size {
    int rows, columns;
  };
  Size terminalSize() const;
  void draw();
  void appendMove(std::string& frame, int cell);
  void appendEnterAlternateScreen(std::string& frame);
  void appendColourChange(std::string& frame, std::uint8_t attribute) const;
  void send(const std::string& bytes);

  int fd_;
  ColourMode mode_;
  std::array<std::string, 256> sgr_;  // the SGR sequence for each attribute byte

  // What the program last asked to show.
  TextScreen screen_;
  CursorView cursor_;
  bool haveFrame_ = false;

  // What the terminal shows now, as far as it is known.
  std::optional<TextScreen> shown_;
  std::optional<Size> noticeShown_;  // the size a too-small notice was drawn for
  int position_ = -1;                // the cell where the terminal's cursor is, -1 unknown
  int wrapPendingRow_ = -1;          // the row whose last cell was just drawn, else -1
  int attribute_ = -1;               // the attribute in effect, -1 unknown
  bool cursorVisible_ = true;        // assume the worst until it is hidden
  std::optional<CursorShape> shape_;
  bool onAlternateScreen_ = false;
  bool keepFinalScreen_ = false;
  std::size_t bytesWritten_ = 0;
};

}  // namespace quarnel
