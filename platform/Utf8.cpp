/*
 * Measures, decodes and encodes UTF-8 one sequence at a time. Utf8SequenceLength is the strict
 * test: the length it gives is what Utf8Character needs, and on 0 Utf8MalformedLength tells how
 * far to skip. LooksLikeUtf8 walks a text with that pair to judge its encoding.
 */
#include "platform/Utf8.h"

#include <cstdint>
#include <cstring>

namespace norven {

size_t Utf8SequenceLength(std::string_view s, size_t i, bool* cut) {
  *cut = false;
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return 1;
  size_t len;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  // C0 and C1 are left out: they could only spell ASCII in two bytes.
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3;
    if (b == 0xE0) lo = 0xA0;  // no overlong forms
    if (b == 0xED) hi = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;  // at most U+10FFFF
  } else {
    return 0;
  }
  // Bytes are checked in order, so ED A0 at the very end is malformed, not cut: A0 already fails
  // the second-byte range.
  for (size_t k = 1; k < len; ++k) {
    if (i + k >= s.size()) {
      *cut = true;
      return 0;
    }
    const auto c = static_cast<unsigned char>(s[i + k]);
    if (k == 1 ? (c < lo || c > hi) : (c < 0x80 || c > 0xBF)) return 0;
  }
  return len;
}

// E3 81 41 gives 2, leaving 41 to be read as a letter. The result is at least 1, so skipping by it
// always advances.
size_t Utf8MalformedLength(std::string_view s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  const size_t announced = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  size_t length = 1;
  while (length < announced && i + length < s.size() &&
         (static_cast<unsigned char>(s[i + length]) & 0xC0) == 0x80)
    ++length;
  return length;
}

// Checks nothing, so len must come from Utf8SequenceLength. E3 81 82 gives 3 << 12 | 1 << 6 | 2,
// which is U+3042.
char32_t Utf8Character(std::string_view s, size_t i, size_t len) {
  const auto b = static_cast<unsigned char>(s[i]);
  const auto at = [&](size_t k) { return static_cast<char32_t>(s[i + k] & 0x3F); };
  switch (len) {
    case 1:
      return b;
    case 2:
      return ((b & 0x1F) << 6) | at(1);
    case 3:
      return ((b & 0x0F) << 12) | (at(1) << 6) | at(2);
    default:
      return ((b & 0x07) << 18) | (at(1) << 12) | (at(2) << 6) | at(3);
  }
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool LooksLikeUtf8(std::string_view bytes, bool complete) {
  size_t wellFormed = 0, malformed = 0;
  for (size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    bool cut;
    const size_t len = Utf8SequenceLength(bytes, i, &cut);
    if (len > 0) {
      ++wellFormed;
      i += len;
    } else if (cut && !complete) {
      break;
    } else {
      ++malformed;
      i += Utf8MalformedLength(bytes, i);
    }
  }
  // Pure ASCII gives false. With 2 malformed sequences, 8 well-formed ones pass and 7 do not.
  return wellFormed > 0 && wellFormed >= kUtf8Majority * malformed;
}

size_t FirstNonAscii(std::string_view bytes, size_t from) {
  const char* p = bytes.data() + from;
  const char* const end = bytes.data() + bytes.size();
  // The mask tests the top bit of eight bytes at once, in either byte order. A hit only ends this
  // loop; the next one finds the exact byte.
  for (; end - p >= 8; p += 8) {
    uint64_t x;
    std::memcpy(&x, p, 8);
    if ((x & 0x8080808080808080ULL) != 0) break;
  }
  for (; p < end; ++p)
    if (static_cast<unsigned char>(*p) >= 0x80) return static_cast<size_t>(p - bytes.data());
  return std::string_view::npos;
}

}  // namespace norven
