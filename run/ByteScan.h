#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace norven {

// Whether text holds a byte the comma-text splitting treats specially inside a field: white space
// or NUL (below 0x21), a quote, or (withComma) a comma. Looks at eight bytes at a time; result
// rows and export lines are scanned once per record, so this is on the hot path.
inline bool HasSplitSpecialByte(std::string_view text, bool withComma) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
  auto hasBelow = [](uint64_t x, uint64_t n) { return ((x - kOnes * n) & ~x & kHighs) != 0; };
  auto hasByte = [](uint64_t x, uint64_t b) {
    const uint64_t y = x ^ (kOnes * b);
    return ((y - kOnes) & ~y & kHighs) != 0;
  };
  const char* p = text.data();
  size_t n = text.size();
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t x;
    std::memcpy(&x, p, 8);
    if (hasBelow(x, 0x21) || hasByte(x, '"') || (withComma && hasByte(x, ','))) return true;
  }
  for (; n > 0; ++p, --n) {
    const auto b = static_cast<unsigned char>(*p);
    if (b < 0x21 || b == '"' || (withComma && b == ',')) return true;
  }
  return false;
}

}  // namespace norven
