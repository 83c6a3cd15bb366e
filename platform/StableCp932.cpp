/*
 * Checks whether cp932 bytes survive a round trip unchanged, and converts them only when they do
 * not.
 */
#include "platform/StableCp932.h"

#include "platform/SjisText.h"
#include "platform/Cp932.h"

namespace norven {

bool IsRoundTripStable(std::string_view text) {
  const auto& stable = RoundTripStablePairs();
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) {
      ++i;
      continue;
    }
    if (CharLengthAt(text, i) == 1) return false;  // a byte that is no character becomes "?"
    // The table is indexed by the whole code, lead byte high: bytes 82 A0 look up 0x82A0.
    if (!stable[b << 8 | static_cast<unsigned char>(text[i + 1])]) return false;
    i += 2;
  }
  return true;
}

// The result views either text or scratch, so both must outlive it unchanged.
std::string_view RoundTripped(std::string_view text, std::string& scratch) {
  if (IsRoundTripStable(text)) return text;
  scratch = RoundTripCp932(text);
  return scratch;
}

}  // namespace norven
