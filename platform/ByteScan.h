#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace norven {

// Whether text holds a byte the comma-text splitting treats specially inside a field: white space
// or NUL (below 0x21), a quote, or (withComma) a comma. Looks at eight bytes at a time; result
// rows and export lines are scanned once per record, so this is on the hot path.
namespace byte_scan {
constexpr uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
// Whether any byte of x is below n (n <= 0x80), or equal to b.
inline bool HasBelow(uint64_t x, uint64_t n) { return ((x - kOnes * n) & ~x & kHighs) != 0; }
inline bool HasByte(uint64_t x, uint64_t b) {
  const uint64_t y = x ^ (kOnes * b);
  return ((y - kOnes) & ~y & kHighs) != 0;
}
}  // namespace byte_scan

inline bool HasSplitSpecialByte(std::string_view text, bool withComma) {
  using byte_scan::HasBelow, byte_scan::HasByte;
  const char* p = text.data();
  size_t n = text.size();
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t x;
    std::memcpy(&x, p, 8);
    if (HasBelow(x, 0x21) || HasByte(x, '"') || (withComma && HasByte(x, ','))) return true;
  }
  for (; n > 0; ++p, --n) {
    const auto b = static_cast<unsigned char>(*p);
    if (b < 0x21 || b == '"' || (withComma && b == ',')) return true;
  }
  return false;
}

// Whether text holds a comma or a quote (the bytes the export quotes a field for), eight bytes at
// a time.
inline bool HasCommaOrQuote(std::string_view text) {
  using byte_scan::HasByte;
  const char* p = text.data();
  size_t n = text.size();
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t x;
    std::memcpy(&x, p, 8);
    if (HasByte(x, '"') || HasByte(x, ',')) return true;
  }
  for (; n > 0; ++p, --n)
    if (*p == '"' || *p == ',') return true;
  return false;
}

}  // namespace norven
