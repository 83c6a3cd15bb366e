#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

// Reading, comparing and hashing short texts (place names, a few characters) without library
// calls, and sizing the open-addressing tables that hold them: the tolerant match and its tables
// do this for every record that the strict match fails.
namespace norven {

// The first min(size, 8) bytes at data as one number (little end first, the rest zero), without
// a loop: two overlapping loads of four bytes, or three of one byte, for a shorter text.
inline uint64_t LoadUpTo8(const char* data, size_t size) {
  if (size >= 8) {
    uint64_t word;
    std::memcpy(&word, data, 8);
    return word;
  }
  if (size >= 4) {
    uint32_t low, high;
    std::memcpy(&low, data, 4);
    std::memcpy(&high, data + size - 4, 4);
    return low | uint64_t{high} << (8 * (size - 4));
  }
  if (size == 0) return 0;
  const auto byte = [data](size_t i) { return uint64_t{static_cast<unsigned char>(data[i])}; };
  return byte(0) | byte(size / 2) << (8 * (size / 2)) | byte(size - 1) << (8 * (size - 1));
}

// The first eight bytes of a text (fewer when it is shorter, the rest zero) as one number.
inline uint64_t HeadOf(std::string_view text) { return LoadUpTo8(text.data(), text.size()); }

// The bits of LoadUpTo8 that a text of size bytes fills.
inline uint64_t HeadMask(size_t size) {
  return size >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * size)) - 1;
}

// Whether text starts with prefix: the first eight bytes compared as one number, the rest (names
// are rarely longer) with memcmp.
inline bool StartsWithShort(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  const size_t head = prefix.size() < 8 ? prefix.size() : 8;
  if (LoadUpTo8(text.data(), head) != LoadUpTo8(prefix.data(), head)) return false;
  return prefix.size() <= 8 ||
         std::memcmp(text.data() + 8, prefix.data() + 8, prefix.size() - 8) == 0;
}

// The slots of an open-addressing table for count entries: a power of two, at most half full.
inline size_t SlotCount(size_t count) {
  size_t slotCount = 16;
  while (slotCount < 2 * count) slotCount *= 2;
  return slotCount;
}

// A hash of a short text (place names are a few characters), eight bytes at a time, for the
// open-addressing tables of the tolerant match.
inline uint64_t HashText(std::string_view text) {
  uint64_t hash = 0x9E3779B97F4A7C15ull ^ text.size();
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 32;
  }
  hash = (hash ^ LoadUpTo8(text.data() + i, text.size() - i)) * 0xC4CEB9FE1A85EC53ull;
  return hash ^ (hash >> 29);
}

}  // namespace norven
