#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Cp932.h"

namespace norven {

// The first position p >= from at which name occurs in text and which starts a character of text
// (an occurrence beginning at the second byte of a two-byte character does not count); npos when
// there is none. An empty name occurs at every character start, the end of the text included.
size_t FindAtCharStart(std::string_view text, std::string_view name, size_t from);

// The same for a text made only of two-byte characters, whose characters start at even offsets.
size_t FindInPairs(std::string_view text, std::string_view name, size_t from);

// The code of the two-byte character at `at` of the text (lead byte high), 0 when none starts there.
inline uint16_t Cp932CodeAt(std::string_view text, size_t at) {
  if (at + 1 >= text.size() || !IsCp932LeadByte(text[at])) return 0;
  return static_cast<uint16_t>(static_cast<unsigned char>(text[at]) << 8 |
                               static_cast<unsigned char>(text[at + 1]));
}

// Whether a cp932 code is a kanji: of the JIS rows or the NEC-selected and IBM extension rows (not
// the user-defined area).
inline bool IsCp932Kanji(uint16_t code) {
  return (code >= 0x889F && code <= 0x9FFC) || (code >= 0xE040 && code <= 0xEAA4) ||
         (code >= 0xED40 && code <= 0xEEFC) || (code >= 0xFA40 && code <= 0xFC4B);
}

// Whether a full-width digit (０-９) stands at `at` of the text.
inline bool IsWideDigitAt(std::string_view text, size_t at) {
  return at + 1 < text.size() && static_cast<unsigned char>(text[at]) == 0x82 &&
         static_cast<unsigned char>(text[at + 1]) >= 0x4F &&
         static_cast<unsigned char>(text[at + 1]) <= 0x58;
}

// text with every occurrence of piece (at character starts) removed.
std::string RemoveAll(std::string_view text, std::string_view piece);

}  // namespace norven
