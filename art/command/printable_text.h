// Text that leaves the program for a person's terminal, made safe to show:
// bytes from files and their names can never drive the terminal or forge
// a line of their own.
#pragma once

#include <string>
#include <string_view>

namespace quarnel {

// `text` with every byte that is no printable character shown escaped in a
// visible form: the C escapes \a \b \t \n \v \f \r, \e for ESC, \xNN
// (lower-case hex) for the other control bytes, DEL, the bytes of C1
// control characters and every byte that is not part of valid UTF-8; a
// backslash becomes \\ so that nothing reads two ways. Valid UTF-8 outside
// the controls stays as it is. The result holds no line break.
std::string printableText(std::string_view text);

}  // namespace quarnel
