// The option, the base name and the board name that the run derives.
#include "flow/run_names.h"

#include <gtest/gtest.h>

#include <vector>

namespace quarnel {
namespace {

TEST(CommandTail, ArgumentsJoinByBlanks) {
  // The program's own name, argv[0], is not part of the tail, so a run without arguments gives an
  // empty one.
  const char* argv[] = {"quarnel", "foo", "-NoCompress", "bar"};
  EXPECT_EQ(commandTail(4, argv), "foo -NoCompress bar");
  const char* none[] = {"quarnel"};
  EXPECT_EQ(commandTail(1, none), "");
}

TEST(NoCompression, FoundAnywhereInAnyCase) {
  struct Case { const char* tail; bool on; };
  // The option is looked for as a piece of text with its hyphen, so "x-nocompressed" counts
  // although it is no separate word.
  for (auto c : {Case{"-NOCOMPRESS", true}, Case{"foo -NoCompress bar", true}, Case{"x-nocompressed", true},
                 Case{"nocompress", false}, Case{"-no compress", false}, Case{"", false}}) {
    EXPECT_EQ(noCompressionRequested(c.tail), c.on) << c.tail;
  }
}

TEST(BaseName, FoldedAndCutBeforeTheFirstDot) {
  struct Case { const char* typed; const char* base; };
  // The first dot of the whole text counts, even one in a folder part, so "..\\maps\\x" leaves
  // nothing. Only A to Z are folded; blanks and codes from 128 up stay.
  for (auto c : {Case{"LEVEL1.BSV", "level1"}, Case{"a.b.c", "a"}, Case{"level1", "level1"}, Case{"", ""},
                 Case{".bsv", ""}, Case{"..\\maps\\x", ""}, Case{"C:\\Maps\\Cave", "c:\\maps\\cave"},
                 Case{" Sp ace ", " sp ace "}, Case{"\x80\x9A@[`{", "\x80\x9A@[`{"}}) {
    EXPECT_EQ(baseNameOf(c.typed), c.base) << c.typed;
  }
}

}  // namespace
}  // namespace quarnel
