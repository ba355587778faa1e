// How text is written on redirected standard input and output: as the
// program's own code page 437 bytes, or, in a UTF-8 locale, as UTF-8.
#pragma once

namespace quarnel {

enum class StreamEncoding {
  Bytes,  // every byte is itself: the byte-exact interface for scripts
  Utf8,   // characters as UTF-8, code page 437 on the program's side
  // The locale's, Bytes or Utf8, asked when the first byte from 128 up
  // passes. Below 128 the two are the same, so a run that reads and writes
  // only those never loads the locale, whose files cost a scripted
  // conversion about a tenth of its time.
  Locale,
};

// Utf8 when the character set of the user's locale (LC_ALL, LC_CTYPE,
// LANG) is UTF-8; Bytes in any other (C, POSIX, Latin-1 ...). Asked once,
// the first time it is needed. The program's own locale stays "C", so
// nothing else comes to depend on it.
StreamEncoding localeStreamEncoding();

}  // namespace quarnel
