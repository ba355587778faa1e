// The fixed texts of the program's messages: the run-time errors by number,
// the pieces of the error report and the notices of the endings.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/error_code.h"

namespace quarnel {

// Message groups: the high byte of an ErrorCode, or the group of a notice.
namespace group {
inline constexpr std::uint8_t Numbered = 0x00;        // looked up in NumberedTexts
inline constexpr std::uint8_t NumberedTexts = 0x10;   // texts of the run-time errors 1-255
inline constexpr std::uint8_t Notices = 0x80;         // report pieces and notices
inline constexpr std::uint8_t Internal = 0x90;        // internal failures
inline constexpr std::uint8_t StartupFailure = 0x98;  // reported without location
inline constexpr std::uint8_t FatalStartup = 0x9A;    // the fatal start-up reports
}  // namespace group

struct CatalogueKey {
  std::uint8_t group = 0;
  std::uint8_t number = 0;
};

// The notices and report pieces, by their place in the catalogue.
namespace notice {
inline constexpr CatalogueKey In{group::Notices, 0x01};                 // " in "
inline constexpr CatalogueKey Module{group::Notices, 0x02};             // "module "
inline constexpr CatalogueKey AtAddress{group::Notices, 0x03};          // " at address "
inline constexpr CatalogueKey HitAnyKey{group::Notices, 0x04};          // the return prompt
inline constexpr CatalogueKey BytesFree{group::Notices, 0x05};          // the listing's free-space line
inline constexpr CatalogueKey Break{group::Notices, 0x0D};              // "*Break*", code 0x800D
inline constexpr CatalogueKey RunTimeErrorLeadIn{group::FatalStartup, 0xFF};  // "run-time error "
}  // namespace notice

// The exact text of a catalogue entry; empty when there is none.
std::string_view catalogueText(CatalogueKey key);

// The text that reports `code`: a code of group 0 is looked up among the
// numbered texts; a code without an entry reads "Unprintable error".
std::string_view errorMessage(ErrorCode code);

// The 8-byte module name that every located report carries.
inline constexpr std::string_view kModuleName = "QUARNEL ";

}  // namespace quarnel
