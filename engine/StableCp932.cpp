/*
 * Decides whether RoundTripCp932 would leave a text as it is, so that RoundTripped converts only
 * text that may change. Two-byte characters are looked up in a table, filled once by converting
 * each valid pair; single bytes are judged by range.
 */
#include "engine/StableCp932.h"

#include <bitset>
#include <memory>

#include "engine/SjisText.h"
#include "platform/Cp932.h"

namespace norven {
namespace {

// Two-byte codes that come back unchanged (defined, and not a duplicate Windows writes otherwise).
struct StablePairs {
  std::bitset<65536> stable;
  StablePairs() {
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsCp932LeadByte(static_cast<unsigned char>(lead))) continue;
      for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        const std::string_view bytes(pair, 2);
        if (IsCp932TrailByte(pair[1]) && RoundTripCp932(bytes) == bytes)
          stable.set(lead << 8 | trail);
      }
    }
  }
};

const StablePairs& Pairs() {
  // Built on the first call, once even when several threads arrive together; after that it is only
  // read.
  static const auto pairs = std::make_unique<StablePairs>();
  return *pairs;
}

}  // namespace

bool IsRoundTripStable(std::string_view text) {
  const auto& stable = Pairs().stable;
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const auto b = static_cast<unsigned char>(text[i]);
    // ASCII and half-width katakana stand alone and need no lookup; 0x80 or 0xA0 goes on to the
    // checks below.
    if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) {
      ++i;
      continue;
    }
    if (CharLengthAt(text, i) == 1) return false;  // a byte that is no character becomes "?"
    if (!stable[b << 8 | static_cast<unsigned char>(text[i + 1])]) return false;
    i += 2;
  }
  return true;
}

// The result views either text or scratch, so it is valid only while that one lives unchanged;
// scratch is left alone when text is stable.
std::string_view RoundTripped(std::string_view text, std::string& scratch) {
  if (IsRoundTripStable(text)) return text;
  scratch = RoundTripCp932(text);
  return scratch;
}

}  // namespace norven
