// Builds the report lines from the message catalogue.
#include "core/error_report.h"

#include "core/message_catalogue.h"

namespace quarnel {
namespace {

// Joins catalogue texts and the call site's hexadecimal digits into finished report strings, which
// it returns rather than writes.
constexpr std::string_view kLineBreak = "\r\n";

void appendHex4(ByteString& out, std::uint16_t value) {
  constexpr std::string_view digits = "0123456789ABCDEF";
  // Takes the highest digit first and keeps leading zeros: 0x050A gives 0, 5, 0, A.
  for (int shift = 12; shift >= 0; shift -= 4) out += digits[(value >> shift) & 0xF];
}

}  // namespace

ByteString formatLocation(CallSite site) {
  ByteString out;
  appendHex4(out, site.segment);
  out += ':';
  appendHex4(out, site.offset);
  return out;
}

ByteString errorReport(ErrorCode code, CallSite site) {
  ByteString out{kLineBreak};
  out += errorMessage(code);
  if (carriesLocation(code)) {
    out += catalogueText(notice::In);
    out += catalogueText(notice::Module);
    out += kModuleName;
    out += catalogueText(notice::AtAddress);
    out += formatLocation(site);
  }
  out += kLineBreak;
  return out;
}

ByteString fatalStartupReport(int number) {
  ByteString out{kLineBreak};
  out += catalogueText(notice::RunTimeErrorLeadIn);
  // The bounds keep the cast from wrapping, 256 to 0 for example, and leave out 255, the lead-in's
  // own number in this group, which would print it twice.
  if (number >= 0 && number < 255) {
    out += catalogueText({group::FatalStartup, static_cast<std::uint8_t>(number)});
  }
  return out;
}

}  // namespace quarnel
