// Turns the bytes a terminal sends for keys into Key values. Pure: the
// caller hands in the bytes and the time they came, so every sequence,
// split read and lone Esc can be checked without a terminal or a clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screen/key.h"

namespace quarnel {

class KeyDecoder {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  // An Esc followed by this much silence is the Esc key itself, not the
  // start of a sequence; the same wait ends a cut-short UTF-8 character.
  static constexpr std::chrono::milliseconds kEscapeWait{50};

  // `eraseByte` is the terminal's erase character (usually 127); it and
  // byte 8 both mean Backspace.
  explicit KeyDecoder(std::uint8_t eraseByte = 127) : erase_(eraseByte) {}

  // Bytes read from the terminal at time `now`.
  void feed(std::string_view bytes, TimePoint now);

  // The next whole key, if one is there by `now`. Sequences that name no
  // key are dropped whole on the way.
  std::optional<Key> take(TimePoint now);

  // While bytes wait for the rest of a sequence: how long from `now` until
  // take() decides them without more input. Nothing when no bytes wait.
  std::optional<std::chrono::milliseconds> pendingWait(TimePoint now) const;

  // Forgets every byte not yet decoded.
  void clear() {
    pending_.clear();
    head_ = 0;
  }

 private:
  // What the bytes at the front amount to.
  struct Step {
    enum class Kind { Key, Drop, Incomplete } kind;
    std::size_t length = 0;
    Key key{};
  };
  std::string_view front() const;
  Step decodeFront(bool timedOut) const;
  Step decodeEscape(std::string_view bytes, bool timedOut) const;
  static Step decodeSs3(std::string_view bytes, bool timedOut);
  static Step decodeCsi(std::string_view bytes, bool timedOut);
  static Step decodeString(std::string_view bytes, bool timedOut);
  static Step decodeUtf8(std::string_view bytes, bool timedOut);

  std::uint8_t erase_;
  std::string pending_;    // bytes fed in; those before head_ are decoded
  std::size_t head_ = 0;
  TimePoint lastInput_{};
};

}  // namespace quarnel
