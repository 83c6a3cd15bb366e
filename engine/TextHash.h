#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace norven {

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
  uint64_t word = 0;
  std::memcpy(&word, text.data() + i, text.size() - i);
  hash = (hash ^ word) * 0xC4CEB9FE1A85EC53ull;
  return hash ^ (hash >> 29);
}

}  // namespace norven
