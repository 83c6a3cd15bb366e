#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace norven {

// Windows-31J (cp932, with the NEC and IBM extensions and the user-defined area) conversions.
// Unicode text is UTF-8 or UTF-16; data texts are cp932 byte strings.

// The one conversion of Unicode text into cp932, for every caller (messages, file names, the UTF-8
// edition of the postal data, window texts). As the system converter writes:
// - a character cp932 holds is written in the form Windows writes it (the IBM extension rows
//   FA-FC, never the NEC-selected rows ED/EE);
// - the look-alikes cp932 lacks take their one-way forms (Cp932OneWayForms: ¥ -> backslash,
//   〜 U+301C -> ～, − U+2212 -> －, and so on), so Japan Post's UTF-8 edition, which writes 〜 and −,
//   reads as KEN_ALL.CSV does;
// - the tag characters U+E0000-E007F are left out, and any other character cp932 lacks is "?";
// - a malformed sequence is one "?" (Utf8MalformedLength says how far it reaches; a sequence cut
//   off by the end of the text is one too), and its bytes are added to *undecodable when given.
std::string Utf8ToCp932(std::string_view utf8, size_t* undecodable = nullptr);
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

// A look-alike that cp932 lacks and the code of the character written for it.
struct Cp932OneWayForm {
  char32_t from;
  uint16_t to;
};

// The one-way forms Utf8ToCp932 writes, in a fixed order.
std::span<const Cp932OneWayForm> Cp932OneWayForms();

// cp932's user-defined area (F040-F9FC): 1,880 codes, by index (0 for F040) in code order.
constexpr size_t kCp932UserDefinedCodes = 10 * 188;
constexpr uint16_t Cp932UserDefinedCode(size_t index) {
  const size_t trail = index % 188;
  return static_cast<uint16_t>(((0xF0 + index / 188) << 8) | (0x40 + trail + (trail >= 0x3F)));
}

// Unicode's variation selectors (U+FE00-FE0F, and U+E0100-E01EF of the ideographic variation
// sequences), which UTF-8 books carry after a kanji to choose its glyph. A book's text keeps each
// in a fixed code of the user-defined area, just below the codes of the one-way forms' look-alikes
// (which are the area's last), so that any thread can tell them in any book's text and the
// matching can pass over them.
constexpr size_t kVariationSelectors = 16 + 240;
constexpr size_t kFirstVariationSelectorIndex = kCp932UserDefinedCodes - 9 - kVariationSelectors;
uint16_t VariationSelectorCode(char32_t c);  // 0 when c is none
char32_t VariationSelectorOf(uint16_t code);  // 0 when the code is none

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

// The one cp932 character step: the byte length of the character starting at text[i], 2 for a
// lead byte followed by a trail byte, else 1 (a lone lead byte is a character of its own).
inline size_t CharLengthAt(std::string_view text, size_t i) {
  return IsCp932LeadByte(text[i]) && i + 1 < text.size() && IsCp932TrailByte(text[i + 1]) ? 2 : 1;
}

}  // namespace norven
