/*
 * Searches cp932 text so that a match cannot start at the second byte of a two-byte character.
 * FindAtCharStart walks from the text's beginning, because a byte alone does not tell whether it
 * leads or trails a pair; FindInPairs relies on even offsets instead. RemoveAll copies what lies
 * between the matches of the first.
 */
#include "platform/SjisText.h"

#include <cstring>

namespace norven {

size_t FindAtCharStart(std::string_view text, std::string_view name, size_t from) {
  const size_t n = text.size();
  const size_t m = name.size();
  if (m > n) return std::string_view::npos;
  const size_t last = n - m;  // the last position at which name still fits
  const char* t = text.data();
  size_t p = 0;
  // Character starts before `from` are walked over; only those at or after it are tried.
  while (p < from && p < n) p += CharLengthAt(text, p);
  if (p < from) return std::string_view::npos;  // from lies beyond the end
  if (m == 0) return p;
  const char first = name[0];
  while (p <= last) {
    if (t[p] == first && std::memcmp(t + p, name.data(), m) == 0) return p;
    p += CharLengthAt(text, p);
  }
  return std::string_view::npos;
}

size_t FindInPairs(std::string_view text, std::string_view name, size_t from) {
  const size_t n = text.size();
  const size_t m = name.size();
  // An odd from lies inside a pair, so the search begins at the next one: 3 becomes 4.
  from += from & 1;
  if (from > n) return std::string_view::npos;
  if (m == 0) return from;
  if (m > n) return std::string_view::npos;
  const char* t = text.data();
  const char first = name[0];
  const char second = m > 1 ? name[1] : 0;
  for (size_t p = from, last = n - m; p <= last; p += 2) {
    if (t[p] != first) continue;
    if (m == 1) return p;
    if (t[p + 1] == second && std::memcmp(t + p + 2, name.data() + 2, m - 2) == 0) return p;
  }
  return std::string_view::npos;
}

std::string RemoveAll(std::string_view text, std::string_view piece) {
  std::string out;
  // An empty piece would match at start again and again, and the loop below would not end.
  if (piece.empty()) return std::string(text);
  size_t start = 0;
  for (size_t p = FindAtCharStart(text, piece, 0); p != std::string_view::npos;
       p = FindAtCharStart(text, piece, start)) {
    out.append(text.substr(start, p - start));
    start = p + piece.size();
  }
  // Matches are not sought across a joint: removing "ab" from "aabb" leaves "ab".
  out.append(text.substr(start));
  return out;
}

}  // namespace norven
