#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace norven {

// Windows-31J (cp932, with the NEC and IBM extensions and the user-defined area) conversions.
// Unicode text is UTF-8 or UTF-16; data texts are cp932 byte strings.

// As the system converter writes: characters cp932 lacks become "?", a few look-alikes take their
// one-way forms (¥ -> backslash, 〜 -> ～ ...), and the tag characters U+E0000-E007F are dropped. A
// character cp932 holds twice is written in the form Windows writes it (the IBM extension rows
// FA-FC, never the NEC-selected rows ED/EE). Malformed input gives one "?" a sequence.
std::string Utf8ToCp932(std::string_view utf8);
std::string Utf16ToCp932(std::u16string_view utf16);

// Invalid or undefined byte sequences become U+FFFD.
std::string Cp932ToUtf8(std::string_view cp932);
std::u16string Cp932ToUtf16(std::string_view cp932);

// cp932 -> Unicode -> cp932, as a text read as cp932 and written back comes out: invalid or
// undefined sequences become "?", NEC-selected IBM characters take their IBM form. Table driven,
// so it is cheap enough for whole address books.
// When undecodable is given, the number of input bytes that became "?" is added to it.
std::string RoundTripCp932(std::string_view cp932, size_t* undecodable = nullptr);
// The same in place: large texts need no second buffer.
void RoundTripCp932InPlace(std::string& text, size_t* undecodable = nullptr);

// The two-byte characters (lead << 8 | trail) that come back as themselves from the round trip:
// defined, and not a duplicate Windows writes in its other form.
const std::bitset<65536>& RoundTripStablePairs();

// The cp932 code of a Unicode character in the form Windows writes it: below 0x100 a single byte
// (ASCII, half-width katakana), else lead << 8 | trail; 0 when cp932 lacks the character. Decoding
// the code gives the character back.
uint16_t Cp932CodeOf(char32_t c);

// UTF-8 -> cp932 through Cp932CodeOf, for large texts (Utf8ToCp932 is slower); characters cp932
// lacks and bytes that are no UTF-8 become "?" (the latter counted in *undecodable when given).
std::string Utf8ToCp932ByTable(std::string_view utf8, size_t* undecodable = nullptr);

// Lead byte of a two-byte cp932 character.
inline bool IsCp932LeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
inline bool IsCp932LeadByte(char c) { return IsCp932LeadByte(static_cast<unsigned char>(c)); }

// Second byte of a two-byte cp932 character.
inline bool IsCp932TrailByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

}  // namespace norven
