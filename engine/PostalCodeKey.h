#pragma once

#include <cstdint>
#include <string_view>

namespace norven {

// A postal code of up to 7 bytes packed into one integer (the bytes big-endian, then the length),
// so that codes compare and hash without touching memory: the integers are in the order of the
// texts (unsigned bytes, a proper prefix first; for two 7-digit codes numeric order). Longer codes
// are compared as texts.
struct PostalCodeKey {
  static constexpr size_t kMaxPacked = 7;
  uint64_t value = 0;
  bool packed = false;

  explicit PostalCodeKey(std::string_view code) {
    if (code.size() > kMaxPacked) return;
    for (size_t i = 0; i < kMaxPacked; ++i)
      value = value << 8 | (i < code.size() ? static_cast<unsigned char>(code[i]) : 0u);
    value = value << 8 | code.size();
    packed = true;
  }
};

// -1, 0 or 1 as a sorts before, equal to or after b; text is the code each key was made from.
inline int CompareCodes(const PostalCodeKey& a, std::string_view aText, const PostalCodeKey& b,
                        std::string_view bText) {
  if (a.packed && b.packed) return a.value == b.value ? 0 : (a.value < b.value ? -1 : 1);
  const int c = aText.compare(bText);
  return c == 0 ? 0 : (c < 0 ? -1 : 1);
}

}  // namespace norven
