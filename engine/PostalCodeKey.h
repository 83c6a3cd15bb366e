#pragma once

#include <cstdint>
#include <string_view>

namespace norven {

// A postal code of up to 8 bytes packed into an integer, so that codes compare and hash without
// touching memory. Order: unsigned bytes, a proper prefix first (for two 7-digit codes this is
// numeric order). Longer codes are compared as texts.
struct PostalCodeKey {
  uint64_t bytes = 0;  // big-endian, zero padded
  uint32_t length = 0;
  bool packed = false;  // false: longer than 8 bytes

  explicit PostalCodeKey(std::string_view code) : length(static_cast<uint32_t>(code.size())) {
    if (code.size() > 8) return;
    for (size_t i = 0; i < 8; ++i)
      bytes = bytes << 8 | (i < code.size() ? static_cast<unsigned char>(code[i]) : 0u);
    packed = true;
  }
};

// -1, 0 or 1 as a sorts before, equal to or after b; text is the code each key was made from.
inline int CompareCodes(const PostalCodeKey& a, std::string_view aText, const PostalCodeKey& b,
                        std::string_view bText) {
  if (a.packed && b.packed) {
    // Zero padding ties a text with its extension by NULs; the shorter one comes first.
    if (a.bytes != b.bytes) return a.bytes < b.bytes ? -1 : 1;
    return a.length == b.length ? 0 : (a.length < b.length ? -1 : 1);
  }
  const int c = aText.compare(bText);
  return c == 0 ? 0 : (c < 0 ? -1 : 1);
}

}  // namespace norven
