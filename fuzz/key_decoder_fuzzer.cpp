// Fuzzes the key decoder with any byte stream arriving in any pieces at any
// times: it must never leave bytes waiting for ever, never ask for a zero
// wait with nothing to give, and (while no pause is long enough to end an
// Esc) decode the same keys however the stream is cut. The same bytes also
// make a text with terminal replies, mouse and focus reports and strings
// put between its keys: it must decode to exactly the text's keys.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "screen/terminal/key_decoder.h"

namespace quarnel {
namespace {

using fuzz::fail;
using Clock = KeyDecoder::TimePoint;
using std::chrono::milliseconds;

// The pauses between two reads, around the one that decides a lone Esc.
constexpr milliseconds kGaps[] = {milliseconds{0},  milliseconds{0},  milliseconds{1},  milliseconds{10},
                                  milliseconds{49}, milliseconds{50}, milliseconds{51}, milliseconds{1000}};

void checkKey(const Key& key) {
  if (key.kind > Key::Kind::Unmappable) fail("a key of no kind");
  if (key.kind == Key::Kind::Named && key.name > KeyName::PrintScreen) fail("a named key without a name");
  if ((key.mods & ~(mod::Shift | mod::Alt | mod::Ctrl)) != 0) fail("a key with unknown modifiers");
}

void drain(KeyDecoder& decoder, Clock now, std::vector<Key>& keys) {
  while (const auto key = decoder.take(now)) {
    checkKey(*key);
    keys.push_back(*key);
  }
  // Right after everything that can be taken was taken, a wait of zero
  // would make the reader spin without ever getting a key.
  if (const auto wait = decoder.pendingWait(now)) {
    if (*wait <= milliseconds{0}) fail("a zero wait while nothing can be taken");
    if (*wait > KeyDecoder::kEscapeWait) fail("a wait longer than the Esc wait");
  }
}

// Silence long enough to decide every byte: nothing may stay pending.
void finish(KeyDecoder& decoder, Clock& now, std::vector<Key>& keys) {
  now += KeyDecoder::kEscapeWait;
  drain(decoder, now, keys);
  if (decoder.pendingWait(now)) fail("bytes still undecided after the Esc wait");
}

// Bytes of a kind, `count` of them, each chosen by the input.
std::string someOf(fuzz::FuzzInput& input, std::string_view alphabet, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += alphabet[input.choose(static_cast<unsigned>(alphabet.size()))];
  return out;
}

std::string printable(fuzz::FuzzInput& input, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += static_cast<char>(0x20 + input.choose(95));
  return out;
}

// One thing a terminal sends that is no key.
std::string reply(fuzz::FuzzInput& input) {
  constexpr std::string_view kDigits = "0123456789;";
  const std::size_t length = input.choose(24);
  const std::string terminator = input.flag() ? "\a" : "\x1b\\";
  switch (input.choose(8)) {
    case 0: return "\x1b]" + printable(input, length) + terminator;
    case 1: return "\x1bP" + printable(input, length) + terminator;
    case 2: return std::string("\x1b") + someOf(input, "_^X", 1) + printable(input, length) + terminator;
    case 3: return "\x1b[" + someOf(input, "<=>?", 1) + someOf(input, kDigits, length) + static_cast<char>(0x40 + input.choose(63));
    case 4:
      return "\x1b[" + someOf(input, kDigits, length) + someOf(input, " !\"#%&'()*+,-./", 1 + input.choose(2)) +
             static_cast<char>(0x40 + input.choose(63));
    case 5: {
      std::string report = "\x1b[M";
      for (int i = 0; i < 3; ++i) report += static_cast<char>(0x20 + input.choose(224));
      return report;
    }
    case 6: return "\x1b[<" + someOf(input, kDigits, length) + someOf(input, "Mm", 1);
    default: return "\x1b[" + someOf(input, "IO", 1);
  }
}

// One key of the text: a byte (any but Esc) or a whole two-byte character.
std::string textKey(fuzz::FuzzInput& input) {
  const std::uint8_t b = input.byte();
  if (b == 0x1B) return "e";
  if (b < 0x80) return std::string(1, static_cast<char>(b));
  std::string character(1, static_cast<char>(0xC2 + b % 30));
  character += static_cast<char>(0x80 | (input.byte() & 0x3F));
  return character;
}

std::vector<Key> decodeWhole(const std::string& bytes) {
  KeyDecoder decoder;
  Clock now{};
  std::vector<Key> keys;
  decoder.feed(bytes, now);
  drain(decoder, now, keys);
  finish(decoder, now, keys);
  return keys;
}

// The text alone, and the text with replies between its keys fed in pieces
// that come close enough together that no Esc is decided by a pause.
void checkRepliesAreDropped(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  std::string text;
  std::string stream;
  while (!input.empty()) {
    if (input.choose(3) == 0) {
      stream += reply(input);
    } else {
      const std::string key = textKey(input);
      text += key;
      stream += key;
    }
  }
  KeyDecoder decoder;
  Clock now{};
  std::vector<Key> keys;
  std::uint32_t cut = 2166136261U;
  for (std::size_t i = 0; i < size; ++i) cut = (cut ^ data[i]) * 16777619U;
  for (std::size_t at = 0; at < stream.size();) {
    cut = cut * 1103515245U + 12345U;
    const std::size_t piece = std::min<std::size_t>(1 + (cut >> 16) % 9, stream.size() - at);
    now += milliseconds{(cut >> 8) % 40};
    decoder.feed(std::string_view(stream).substr(at, piece), now);
    drain(decoder, now, keys);
    at += piece;
  }
  finish(decoder, now, keys);
  if (keys != decodeWhole(text)) fail("a reply between keys changed the keys");
}

}  // namespace
}  // namespace quarnel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarnel;
  fuzz::FuzzInput input(data, size);
  const std::uint8_t erase = input.byte();

  KeyDecoder pieces(erase);
  Clock now{};
  Clock lastFed{};
  bool everFed = false;
  bool pausedLong = false;  // some pause was long enough to decide an Esc
  std::string stream;
  std::vector<Key> keys;
  while (!input.empty()) {
    const std::uint8_t control = input.byte();
    now += kGaps[control >> 5];
    const std::string piece = input.bytes(control & 0x1F);
    if (everFed && now - lastFed >= KeyDecoder::kEscapeWait) pausedLong = true;
    drain(pieces, now, keys);
    pieces.feed(piece, now);
    if (!piece.empty()) {
      lastFed = now;
      everFed = true;
    }
    stream += piece;
    drain(pieces, now, keys);
  }
  finish(pieces, now, keys);
  if (keys.size() > stream.size()) fail("more keys than bytes");

  if (!pausedLong) {
    KeyDecoder whole(erase);
    Clock then{};
    std::vector<Key> wholeKeys;
    whole.feed(stream, then);
    drain(whole, then, wholeKeys);
    finish(whole, then, wholeKeys);
    if (wholeKeys != keys) fail("the keys depend on how the bytes were cut into reads");
  }
  checkRepliesAreDropped(data, size);
  return 0;
}
