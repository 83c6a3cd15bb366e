#pragma once

#include <cstddef>
#include <cstdint>

namespace norven {

// How cp932 converts, as a table made once from the C library's converter (the form Windows
// converts; scripts/generate-cp932-table), so that every system gives the very same bytes and no
// converter is needed at run time.

// Lead bytes 0x81-0x9F, then 0xE0-0xFC; trail bytes 0x40-0xFC (0x7F stands for nothing).
inline constexpr int kCp932Leads = 60;
inline constexpr int kCp932Trails = 0xFC - 0x40 + 1;
inline constexpr int Cp932LeadIndex(unsigned char lead) {
  return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
}

// The UTF-16 unit of each two-byte code, 0 where the code stands for no character.
extern const char16_t kCp932Decode[kCp932Leads][kCp932Trails];

// The codes whose character comes back as another code when written in cp932 again (the NEC and
// IBM forms of one character), back 0 where it does not come back at all.
struct Cp932Return {
  uint16_t code;
  uint16_t back;
};
extern const Cp932Return kCp932ReturnsAsAnother[];
extern const size_t kCp932ReturnsAsAnotherCount;

}  // namespace norven
