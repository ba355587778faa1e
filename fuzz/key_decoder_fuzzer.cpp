// Fuzzes the key decoder with any byte stream arriving in any pieces at any
// times: it must never leave bytes waiting for ever, never ask for a zero
// wait with nothing to give, and (while no pause is long enough to end an
// Esc) decode the same keys however the stream is cut.
#include <chrono>
#include <cstdint>
#include <string>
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
  return 0;
}
