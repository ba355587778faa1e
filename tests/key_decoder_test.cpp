// The key decoder: terminal byte sequences to keys, with an explicit clock.
#include "screen/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quarnel {

// How gtest prints a key in a failure.
void PrintTo(const Key& key, std::ostream* out) {
  // The casts matter: an 8-bit value sent to a stream prints as a character, and a control byte
  // would be unreadable in a failure message.
  switch (key.kind) {
    case Key::Kind::Byte: *out << "byte " << int(key.byte); break;
    case Key::Kind::Named: *out << "named " << int(key.name) << " mods " << int(key.mods); break;
    case Key::Kind::Alt: *out << "alt '" << char(key.byte) << "'"; break;
    case Key::Kind::LineFeed: *out << "line feed"; break;
    case Key::Kind::Unmappable: *out << "unmappable"; break;
  }
}

namespace {

using namespace std::chrono_literals;
using TimePoint = KeyDecoder::TimePoint;

// A fixed start time. The tests add offsets to it instead of reading a clock, so the timeouts are
// exact and nothing sleeps.
const TimePoint t0{std::chrono::seconds(1000)};

// Every key the bytes give, once the decoder has had its silence.
std::vector<Key> decodeAll(KeyDecoder& decoder, std::string_view bytes) {
  decoder.feed(bytes, t0);
  // The first loop takes what is ready at once. The second asks again 100 ms later, past the 50 ms
  // wait, so a lone ESC or a cut-off sequence is settled too and cannot stay hidden in the
  // decoder.
  std::vector<Key> keys;
  while (auto key = decoder.take(t0)) keys.push_back(*key);
  while (auto key = decoder.take(t0 + 100ms)) keys.push_back(*key);
  return keys;
}

// A new decoder for each call, so no part sequence carries over from one case to the next.
std::vector<Key> decodeAll(std::string_view bytes) {
  KeyDecoder decoder;
  return decodeAll(decoder, bytes);
}

Key named(KeyName name, std::uint8_t mods = mod::None) { return Key::named(name, mods); }
Key byte(std::uint8_t b) { return Key::character(b); }

// The bytes are a std::string rather than a char pointer because one case is a single NUL, which a
// C string would show as empty.
struct Case {
  const char* name;
  std::string bytes;
  std::vector<Key> keys;
};

// gtest takes only letters, digits and underscores in these names, and they must be unique within
// a table; keep to that when adding rows.
std::string caseName(const ::testing::TestParamInfo<Case>& c) { return c.param.name; }

class KeySequences : public ::testing::TestWithParam<Case> {};

TEST_P(KeySequences, DecodeToTheirKeys) {
  // Whole vectors are compared, so an extra key, a missing one or a changed order fails as well.
  EXPECT_EQ(decodeAll(GetParam().bytes), GetParam().keys);
}

// The same key reaches the decoder in several forms: ESC [ letter, ESC O letter, ESC [ number ~
// and, for F1 to F5, ESC [ [ letter. The function key numbers have gaps: 15 is F5 but 17 is F6,
// and 21 is F10 but 23 is F11, so a key cannot be had by one subtraction.
const Case kNamedKeys[] = {
    {"xterm_up", "\x1b[A", {named(KeyName::Up)}},
    {"application_up", "\x1bOA", {named(KeyName::Up)}},
    {"xterm_down_right_left", "\x1b[B\x1b[C\x1b[D", {named(KeyName::Down), named(KeyName::Right), named(KeyName::Left)}},
    {"xterm_home_end", "\x1b[H\x1b[F", {named(KeyName::Home), named(KeyName::End)}},
    {"application_home_end", "\x1bOH\x1bOF", {named(KeyName::Home), named(KeyName::End)}},
    {"vt220_home_end", "\x1b[1~\x1b[4~", {named(KeyName::Home), named(KeyName::End)}},
    {"rxvt_home_end", "\x1b[7~\x1b[8~", {named(KeyName::Home), named(KeyName::End)}},
    {"insert_delete", "\x1b[2~\x1b[3~", {named(KeyName::Insert), named(KeyName::Delete)}},
    {"page_up_down", "\x1b[5~\x1b[6~", {named(KeyName::PageUp), named(KeyName::PageDown)}},
    {"xterm_f1_f4", "\x1bOP\x1bOQ\x1bOR\x1bOS",
     {named(KeyName::F1), named(KeyName::F2), named(KeyName::F3), named(KeyName::F4)}},
    {"vt220_f1_f5", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
     {named(KeyName::F1), named(KeyName::F2), named(KeyName::F3), named(KeyName::F4), named(KeyName::F5)}},
    {"linux_f1_f5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
     {named(KeyName::F1), named(KeyName::F2), named(KeyName::F3), named(KeyName::F4), named(KeyName::F5)}},
    {"f6_f12", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
     {named(KeyName::F6), named(KeyName::F7), named(KeyName::F8), named(KeyName::F9), named(KeyName::F10),
      named(KeyName::F11), named(KeyName::F12)}},
    {"shift_tab", "\x1b[Z", {named(KeyName::Tab, mod::Shift)}},
};
INSTANTIATE_TEST_SUITE_P(Named, KeySequences, ::testing::ValuesIn(kNamedKeys),
                         caseName);

// In the xterm forms the second number is one more than a bit set of Shift 1, Alt 2, Ctrl 4 and
// Meta 8. So 5 is Ctrl, 7 is 1 + 4 + 2 for Ctrl and Alt, and 9 is Meta, which comes out as Alt.
// The rxvt forms put the modifier in the last byte instead: $ for Shift, ^ for Ctrl, @ for both.
// Numbers 25 and 34 stand for shifted F3 and F10.
const Case kModifiedKeys[] = {
    {"xterm_ctrl_left", "\x1b[1;5D", {named(KeyName::Left, mod::Ctrl)}},
    {"xterm_ctrl_right", "\x1b[1;5C", {named(KeyName::Right, mod::Ctrl)}},
    {"rxvt_ctrl_left", "\x1bOd", {named(KeyName::Left, mod::Ctrl)}},
    {"old_xterm_ctrl_up", "\x1bO5A", {named(KeyName::Up, mod::Ctrl)}},
    {"xterm_shift_up", "\x1b[1;2A", {named(KeyName::Up, mod::Shift)}},
    {"rxvt_shift_up", "\x1b[a", {named(KeyName::Up, mod::Shift)}},
    {"xterm_alt_up", "\x1b[1;3A", {named(KeyName::Up, mod::Alt)}},
    {"rxvt_alt_up", "\x1b\x1b[A", {named(KeyName::Up, mod::Alt)}},
    {"xterm_ctrl_home_end", "\x1b[1;5H\x1b[1;5F", {named(KeyName::Home, mod::Ctrl), named(KeyName::End, mod::Ctrl)}},
    {"rxvt_ctrl_end", "\x1b[8^", {named(KeyName::End, mod::Ctrl)}},
    {"xterm_ctrl_page_up", "\x1b[5;5~", {named(KeyName::PageUp, mod::Ctrl)}},
    {"rxvt_ctrl_page_down", "\x1b[6^", {named(KeyName::PageDown, mod::Ctrl)}},
    {"rxvt_shift_insert", "\x1b[2$", {named(KeyName::Insert, mod::Shift)}},
    {"rxvt_ctrl_shift_delete", "\x1b[3@", {named(KeyName::Delete, mod::Ctrl | mod::Shift)}},
    {"xterm_shift_f1", "\x1b[1;2P", {named(KeyName::F1, mod::Shift)}},
    {"xterm_ctrl_f1", "\x1b[1;5P", {named(KeyName::F1, mod::Ctrl)}},
    {"xterm_alt_f4", "\x1b[1;3S", {named(KeyName::F4, mod::Alt)}},
    {"xterm_shift_f5", "\x1b[15;2~", {named(KeyName::F5, mod::Shift)}},
    {"xterm_ctrl_alt_f12", "\x1b[24;7~", {named(KeyName::F12, mod::Ctrl | mod::Alt)}},
    {"vt220_shift_f3", "\x1b[25~", {named(KeyName::F3, mod::Shift)}},
    {"vt220_shift_f10", "\x1b[34~", {named(KeyName::F10, mod::Shift)}},
    {"rxvt_shift_f12", "\x1b[24$", {named(KeyName::F12, mod::Shift)}},
    {"meta_counts_as_alt", "\x1b[1;9D", {named(KeyName::Left, mod::Alt)}},
};
INSTANTIATE_TEST_SUITE_P(Modified, KeySequences, ::testing::ValuesIn(kModifiedKeys),
                         caseName);

// ESC before a letter, digit, minus or equals sign is Alt with that key; before a full stop both
// bytes vanish, and before Enter both stay as separate keys. ESC O could begin a longer sequence,
// so it is Alt-O only after silence. Some literals are written in two pieces because a hex escape
// takes every hex digit after it: "\x1ba" would be one escape, not ESC and a.
const Case kAltKeys[] = {
    {"alt_letter", "\x1b" "a", {Key::alt('a')}},
    {"alt_capital", "\x1bX", {Key::alt('X')}},
    {"alt_digit", "\x1b" "7", {Key::alt('7')}},
    {"alt_minus_equals", "\x1b-\x1b=", {Key::alt('-'), Key::alt('=')}},
    {"alt_o_alone", "\x1bO", {Key::alt('O')}},
    {"alt_with_punctuation_gives_nothing", "\x1b.x", {byte('x')}},
    {"lone_esc", "\x1b", {byte(27)}},
    {"two_escs", "\x1b\x1b", {byte(27), byte(27)}},
    {"esc_then_enter", "\x1b\r", {byte(27), byte(13)}},
};
INSTANTIATE_TEST_SUITE_P(Alt, KeySequences, ::testing::ValuesIn(kAltKeys),
                         caseName);

// Enter and line feed stay apart as 13 and 10. With the default erase character, 0x7f and 0x08
// both become 8. The NUL is built by count, since a string made from the literal "\0" would be
// empty.
const Case kBytes[] = {
    {"letters_and_blank", "a Z", {byte('a'), byte(' '), byte('Z')}},
    {"enter_is_cr", "\r", {byte(13)}},
    {"line_feed_is_ctrl_j", "\n", {byte(10)}},
    {"erase_is_backspace", "\x7f", {byte(8)}},
    {"ctrl_h_is_backspace", "\x08", {byte(8)}},
    {"tab", "\t", {byte(9)}},
    {"signal_and_flow_keys", "\x03\x1a\x13\x11\x1c", {byte(3), byte(26), byte(19), byte(17), byte(28)}},
    {"ctrl_space", std::string(1, '\0'), {byte(0)}},
    {"keypad_enter", "\x1bOM", {byte(13)}},
};
INSTANTIATE_TEST_SUITE_P(Bytes, KeySequences, ::testing::ValuesIn(kBytes),
                         caseName);

// Typed UTF-8 becomes a code page 437 byte: C3 A4 is U+00E4, which is 132 there. A character
// outside the page gives one unmappable key, and so does the left arrow, although the page has a
// glyph for it at 27, the code of ESC. Malformed input costs one unmappable key for the broken
// part, not one for each byte: the three-byte overlong form gives one, and a plain letter after a
// cut-off lead byte is kept.
const Case kTyped[] = {
    {"a_umlaut", "\xc3\xa4", {byte(132)}},
    {"e_acute_between_letters", "x\xc3\xa9y", {byte('x'), byte(130), byte('y')}},
    {"light_shade", "\xe2\x96\x91", {byte(176)}},
    {"pound_sign", "\xc2\xa3", {byte(156)}},
    {"house_symbol_is_ctrl_backspace", "\xe2\x8c\x82", {byte(127)}},
    {"euro_sign_is_not_in_the_page", "\xe2\x82\xac", {Key::unmappable()}},
    {"emoji", "\xf0\x9f\x98\x80", {Key::unmappable()}},
    {"control_symbol_is_not_typeable", "\xe2\x86\x90", {Key::unmappable()}},
    {"stray_continuation_byte", "\x80" "a", {Key::unmappable(), byte('a')}},
    {"cut_short_character", "\xc3" "a", {Key::unmappable(), byte('a')}},
    {"cut_short_at_the_end", "\xe2\x96", {Key::unmappable()}},
    {"overlong_form", "\xe0\x80\xaf", {Key::unmappable()}},
};
INSTANTIATE_TEST_SUITE_P(Typed, KeySequences, ::testing::ValuesIn(kTyped),
                         caseName);

// An unknown sequence is consumed up to its final byte and gives no key, so its digits never show
// up as typed text. A control byte inside one ends it and still counts: ESC [ 1 and Enter gives
// just Enter. Too many parameters do not turn the rest into text either.
const Case kDropped[] = {
    {"unknown_number", "\x1b[99~x", {byte('x')}},
    {"unknown_final", "\x1b[1;5Xy", {byte('y')}},
    {"private_reply", "\x1b[?1;2cz", {byte('z')}},
    {"paste_marks", "\x1b[200~\x1b[201~", {}},
    {"keypad_centre", "\x1b[E", {}},
    {"unknown_linux_key", "\x1b[[Z", {}},
    {"unknown_application_key", "\x1bOz", {}},
    {"unknown_rxvt_alt_key", "\x1b\x1b[99~q", {byte('q')}},
    {"keys_around_an_unknown_one", "\x1b[A\x1b[77~\x1b[B", {named(KeyName::Up), named(KeyName::Down)}},
    {"sequence_broken_by_a_control_byte", "\x1b[1\r", {byte(13)}},
    {"endless_parameters", "\x1b[" + std::string(40, '1') + "A", {}},
};
INSTANTIATE_TEST_SUITE_P(Dropped, KeySequences, ::testing::ValuesIn(kDropped),
                         caseName);

// What terminals send that is no key: replies to queries, mouse and focus
// reports, strings. Each is dropped whole and the key after it comes through.
const Case kReplies[] = {
    {"osc_colour_reply_ended_by_bel", "\x1b]11;rgb:0/0/0\x07x", {byte('x')}},
    {"osc_ended_by_st", "\x1b]10;rgb:ffff/ffff/ffff\x1b\\x", {byte('x')}},
    {"dcs_reply", "\x1bP1$r0m\x1b\\x", {byte('x')}},
    {"apc_string", "\x1b_Gi=31;OK\x1b\\x", {byte('x')}},
    {"pm_string", "\x1b^private\x1b\\x", {byte('x')}},
    {"sos_string", "\x1bXstart of string\x1b\\x", {byte('x')}},
    {"string_cancelled", "\x1b]0;ab\x18x", {byte('x')}},
    {"string_cut_by_a_key", "\x1b]0;ab\x1b[Ax", {named(KeyName::Up), byte('x')}},
    {"x10_mouse_report", "\x1b[M !!x", {byte('x')}},
    {"x10_mouse_report_far_out", "\x1b[M\xff\xfe\x1bx", {byte('x')}},
    {"sgr_mouse_press_and_release", "\x1b[<0;12;5M\x1b[<0;12;5mx", {byte('x')}},
    {"focus_in_and_out", "\x1b[I\x1b[Ox", {byte('x')}},
    {"device_attributes", "\x1b[?1;2cx", {byte('x')}},
    {"cursor_style_with_intermediate", "\x1b[2 qx", {byte('x')}},
    {"mode_report_with_dollar", "\x1b[4;1$yx", {byte('x')}},
    {"alt_p_alone", "\x1bP", {Key::alt('P')}},
};
// In the mouse rows, ESC [ M takes exactly three more bytes whatever they are, so the 0x1b in the
// far-out report starts no sequence. In the string rows, ESC ends the string even without a
// backslash after it, and then opens the next key: that is how Up survives. ESC P with nothing
// behind it falls back to Alt-P after silence.
INSTANTIATE_TEST_SUITE_P(Replies, KeySequences, ::testing::ValuesIn(kReplies),
                         caseName);

TEST(KeyDecoder, StringSplitAcrossReadsIsDroppedWhole) {
  KeyDecoder decoder;
  decoder.feed("\x1b]11;rgb:", t0);
  EXPECT_EQ(decoder.take(t0 + 10ms), std::nullopt);
  // The chunk ends between the two bytes of the terminator. The ESC must be held as part of the
  // string, not reported as a key, until the backslash arrives.
  decoder.feed("0/0/0\x1b", t0 + 20ms);
  EXPECT_EQ(decoder.take(t0 + 30ms), std::nullopt);
  decoder.feed("\\a", t0 + 40ms);
  EXPECT_EQ(decoder.take(t0 + 40ms), byte('a'));
}

TEST(KeyDecoder, EndlessStringIsGivenUp) {
  KeyDecoder decoder;
  decoder.feed("\x1b]" + std::string(10000, 'a'), t0);
  std::size_t keys = 0;
  while (decoder.take(t0)) ++keys;
  EXPECT_GT(keys, 0u);  // past the bound the rest is read as keys again
  // Fewer keys than letters shows that the part up to the bound was swallowed.
  EXPECT_LT(keys, 10000u);
}

TEST(KeyDecoder, LoneEscWaitsForSilence) {
  KeyDecoder decoder;
  decoder.feed("\x1b", t0);
  EXPECT_EQ(decoder.take(t0), std::nullopt);
  EXPECT_EQ(decoder.pendingWait(t0), KeyDecoder::kEscapeWait);
  // The wait is what is left of the 50 ms: 30 have passed, 20 remain. A caller can use it as its
  // read timeout.
  EXPECT_EQ(decoder.pendingWait(t0 + 30ms), 20ms);
  EXPECT_EQ(decoder.take(t0 + 49ms), std::nullopt);
  // The limit is inclusive: nothing at 49 ms, the ESC key at exactly 50.
  EXPECT_EQ(decoder.take(t0 + 50ms), byte(27));
  EXPECT_EQ(decoder.pendingWait(t0 + 50ms), std::nullopt);
}

TEST(KeyDecoder, EscFollowedQuicklyByALetterIsAlt) {
  KeyDecoder decoder;
  decoder.feed("\x1b", t0);
  EXPECT_EQ(decoder.take(t0 + 20ms), std::nullopt);
  decoder.feed("f", t0 + 30ms);
  // The letter came 30 ms after ESC, inside the wait, so the two join into one key and no second
  // silence is needed.
  EXPECT_EQ(decoder.take(t0 + 30ms), Key::alt('f'));
}

TEST(KeyDecoder, EscThenALetterAfterSilenceAreTwoKeys) {
  KeyDecoder decoder;
  decoder.feed("\x1b", t0);
  // Taking ESC at 60 ms removes it from the decoder, so the f that follows has nothing to join.
  EXPECT_EQ(decoder.take(t0 + 60ms), byte(27));
  decoder.feed("f", t0 + 70ms);
  EXPECT_EQ(decoder.take(t0 + 70ms), byte('f'));
}

TEST(KeyDecoder, SequenceSplitAcrossReadsIsOneKey) {
  KeyDecoder decoder;
  decoder.feed("\x1b", t0);
  EXPECT_EQ(decoder.take(t0 + 10ms), std::nullopt);
  decoder.feed("[1;", t0 + 20ms);
  EXPECT_EQ(decoder.take(t0 + 40ms), std::nullopt);
  // The last bytes came at 20 ms, so the wait runs to 70 and 30 ms remain at 40. Counted from the
  // first ESC it would end at 50, and the "5D" at 60 ms would arrive too late.
  EXPECT_EQ(decoder.pendingWait(t0 + 40ms), 30ms);  // measured from the last bytes
  decoder.feed("5D", t0 + 60ms);
  EXPECT_EQ(decoder.take(t0 + 60ms), named(KeyName::Left, mod::Ctrl));
  EXPECT_EQ(decoder.take(t0 + 200ms), std::nullopt);
}

TEST(KeyDecoder, SequenceCutShortBySilenceIsDroppedWhole) {
  KeyDecoder decoder;
  decoder.feed("\x1b[1;", t0);
  // Unlike a lone ESC, a begun sequence gives no key when its time runs out. It is forgotten, so
  // the later "5D" is ordinary typing.
  EXPECT_EQ(decoder.take(t0 + 60ms), std::nullopt);
  EXPECT_EQ(decoder.pendingWait(t0 + 60ms), std::nullopt);
  decoder.feed("5D", t0 + 70ms);
  EXPECT_EQ(decoder.take(t0 + 70ms), byte('5'));
  EXPECT_EQ(decoder.take(t0 + 70ms), byte('D'));
}

TEST(KeyDecoder, Utf8CharacterSplitAcrossReads) {
  KeyDecoder decoder;
  decoder.feed("\xe2\x96", t0);
  // Two of three UTF-8 bytes are no error yet. They wait like a part sequence until the third
  // makes U+2592, byte 177.
  EXPECT_EQ(decoder.take(t0 + 5ms), std::nullopt);
  decoder.feed("\x92", t0 + 10ms);
  EXPECT_EQ(decoder.take(t0 + 10ms), byte(177));
}

TEST(KeyDecoder, ReadyKeyNeedsNoWait) {
  KeyDecoder decoder;
  EXPECT_EQ(decoder.pendingWait(t0), std::nullopt);
  decoder.feed("ab", t0);
  // Zero means a key can be taken now; no value means there is nothing to wait for. Callers must
  // tell the two apart.
  EXPECT_EQ(decoder.pendingWait(t0), 0ms);
}

TEST(KeyDecoder, OtherEraseCharacterLeavesDelAsCtrlBackspace) {
  // The argument is the terminal's erase character. As it is 8 here, 0x7f is no longer turned into
  // Backspace and comes through as 127.
  KeyDecoder decoder(8);
  EXPECT_EQ(decodeAll(decoder, "\x7f\x08"), (std::vector<Key>{byte(127), byte(8)}));
}

TEST(KeyDecoder, ClearForgetsAPartSequence) {
  KeyDecoder decoder;
  decoder.feed("x\x1b[1", t0);
  // Both the finished x and the unfinished ESC [ 1 must go. If the part sequence stayed, the A fed
  // next would complete it as an Up key instead of a letter.
  decoder.clear();
  decoder.feed("A", t0 + 1ms);
  EXPECT_EQ(decoder.take(t0 + 1ms), byte('A'));
  EXPECT_EQ(decoder.take(t0 + 100ms), std::nullopt);
}

TEST(KeyDecoder, LongPasteComesThroughInOrder) {
  KeyDecoder decoder;
  std::string typed;
  for (int chunk = 0; chunk < 50; ++chunk) {
    // Each chunk is 1000 equal letters and one Up key, written as ^ below. Draining after each
    // feed makes the decoder empty and refill its store fifty times.
    decoder.feed(std::string(1000, char('a' + chunk % 26)) + "\x1b[A", t0);
    while (auto key = decoder.take(t0)) typed += key->kind == Key::Kind::Named ? '^' : char(key->byte);
  }
  ASSERT_EQ(typed.size(), 50u * 1001u);
  EXPECT_EQ(typed.substr(0, 2), "aa");
  // Index 1000 is the Up key of the first chunk and 1001 the first letter of the second, so no
  // byte was lost or moved at the seam.
  EXPECT_EQ(typed.substr(1000, 2), "^b");
  EXPECT_EQ(typed.back(), '^');
}

}  // namespace
}  // namespace quarnel
