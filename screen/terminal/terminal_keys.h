// Keys from the terminal: reads its descriptor, decodes the bytes, and acts
// on the signals that came in while a key was awaited.
#pragma once

#include <cstdint>
#include <functional>

#include "screen/console_device.h"
#include "screen/terminal/key_decoder.h"

namespace quarnel {

class TerminalKeys : public KeySource {
 public:
  // What the key wait does about signals that came in while it waited.
  struct SignalActions {
    std::function<void()> resized;  // SIGWINCH: draw again in full
    std::function<void()> suspend;  // SIGTSTP: give the terminal back and stop until continued
    std::function<void()> resumed;  // SIGCONT: take the terminal back and draw again
  };

  // Reads `fd` (owned by the caller); `wakeFd` becomes readable when a
  // signal comes (-1 for none). `eraseByte` is the terminal's erase character.
  TerminalKeys(int fd, int wakeFd, std::uint8_t eraseByte, SignalActions actions);

  // While `held()` is true (the user cannot see the screen) typed keys are
  // not used: each is dropped and `refused()` runs, except Ctrl-C and
  // Ctrl-Break, which end the run as SIGINT from outside would.
  void holdKeysWhile(std::function<bool()> held, std::function<void()> refused);

  // Throws QuietEnd{signal} when a termination signal came, and
  // QuietEnd{SIGHUP} when the terminal has hung up.
  KeyEvent next(std::optional<std::chrono::milliseconds> timeout) override;
  void discardTypedAhead() override;
  bool isKeyboard() const override { return true; }

  // Acts on the signals that have come: throws QuietEnd{signal} for a
  // termination signal, stops for SIGTSTP, takes the terminal back after
  // SIGCONT and redraws after SIGWINCH.
  void actOnSignals();

 private:
  void readAvailable();
  // False when the key is dropped because keys are held.
  bool usable(const Key& key) const;

  int fd_;
  int wakeFd_;
  KeyDecoder decoder_;
  SignalActions actions_;
  std::function<bool()> held_;
  std::function<void()> refused_;
};

}  // namespace quarnel
