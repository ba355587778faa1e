// What a name shows as. Names come from outside (a file's, a folder's, a
// line that was typed) and may hold any byte; printed as they are, some
// bytes would act instead of showing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quarnel {

// Where the bytes go.
enum class Showing {
  Screen,      // the text screen: every byte is a glyph but the printing codes that act
  Redirected,  // standard output that is no terminal: whatever reads it may act on control codes
};

// Whether `byte` shows as itself there. On the screen only the printing
// codes that move the cursor, clear or beep act; on redirected output every
// byte below 32 and 127 is a control code to whatever reads it (an escape
// starts a terminal's command), so none of them is passed on.
bool isShowable(std::uint8_t byte, Showing where);

// `bytes` with every byte that would not show as itself replaced by "?",
// so that a name keeps its length and can never act.
std::string showable(std::string_view bytes, Showing where);
// The same, in place.
void makeShowable(std::string& bytes, Showing where);

}  // namespace quarnel
