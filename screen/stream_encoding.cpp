// The locale's character set, asked once, when first needed.
#include "screen/stream_encoding.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

namespace quarnel {
namespace {

StreamEncoding askLocale() {
  StreamEncoding encoding = StreamEncoding::Bytes;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    const char* codeset = ::nl_langinfo(CODESET);
    if (codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0) encoding = StreamEncoding::Utf8;
  }
  std::setlocale(LC_CTYPE, "C");
  return encoding;
}

}  // namespace

StreamEncoding localeStreamEncoding() {
  // Standard input and output share the one answer.
  static const StreamEncoding encoding = askLocale();
  return encoding;
}

}  // namespace quarnel
