#include "platform/Cp932.h"

#include <array>
#include <bit>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/Cp932Table.h"
#include "platform/Utf8.h"

namespace norven {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Decode table: for each two-byte code (lead << 8 | trail) its UTF-16 unit, 0 when undefined.
// Single bytes: ASCII, half-width katakana A1-DF -> U+FF61-FF9F; the rest undefined.
struct DecodeTable {
  std::array<char16_t, 65536> pair{};
  DecodeTable() {
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsCp932LeadByte(static_cast<unsigned char>(lead))) continue;
      const char16_t* units = kCp932Decode[Cp932LeadIndex(static_cast<unsigned char>(lead))];
      for (int trail = 0x40; trail <= 0xFC; ++trail) pair[(lead << 8) | trail] = units[trail - 0x40];
    }
  }
};

// Round-trip table: the cp932 bytes a defined pair comes back as (itself, or its IBM form), 0 when
// it does not come back.
struct RoundTripTable {
  std::array<uint16_t, 65536> pair{};
  explicit RoundTripTable(const DecodeTable& dec) {
    for (int code = 0; code < 65536; ++code)
      if (dec.pair[code] != 0) pair[code] = static_cast<uint16_t>(code);
    for (size_t i = 0; i < kCp932ReturnsAsAnotherCount; ++i)
      pair[kCp932ReturnsAsAnother[i].code] = kCp932ReturnsAsAnother[i].back;
  }
};

// For every BMP character the code it comes back as from any of its cp932 forms (see Cp932CodeOf).
struct EncodeTable {
  std::array<uint16_t, 65536> code{};
  EncodeTable(const DecodeTable& dec, const RoundTripTable& back) {
    for (int k = 0; k < 65536; ++k)
      if (dec.pair[k] != 0 && back.pair[k] != 0) code[dec.pair[k]] = back.pair[k];
    for (int b = 1; b < 0x80; ++b) code[b] = static_cast<uint16_t>(b);
    for (int b = 0xA1; b <= 0xDF; ++b) code[0xFF61 + (b - 0xA1)] = static_cast<uint16_t>(b);
  }
};

// All tables, made together once from the generated table.
struct Tables {
  DecodeTable decode;
  RoundTripTable roundTrip{decode};
  EncodeTable encode{decode, roundTrip};
  // One bit a pair: it comes back as itself. 8 KiB, so that whole books check against it in the
  // fastest cache.
  std::bitset<65536> stable;
  Tables() {
    for (int code = 1; code < 65536; ++code)
      if (roundTrip.pair[code] == code) stable.set(static_cast<size_t>(code));
  }
};

const Tables& AllTables() {
  static const Tables tables;
  return tables;
}

const DecodeTable& Decoder() { return AllTables().decode; }
const RoundTripTable& RoundTrip() { return AllTables().roundTrip; }

// The end of the run of ASCII bytes from i: the first byte from i with its high bit set, or n.
size_t AsciiRunEnd(const char* data, size_t i, size_t n) {
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= n; i += 8) {
      uint64_t eight;
      std::memcpy(&eight, data + i, 8);
      if (const uint64_t highs = eight & 0x8080808080808080ull; highs != 0)
        return i + static_cast<size_t>(std::countr_zero(highs)) / 8;
    }
  }
  while (i < n && static_cast<unsigned char>(data[i]) < 0x80) ++i;
  return i;
}

// Appends the UTF-16 units of one cp932 character starting at s[i]; returns bytes consumed.
size_t DecodeOne(std::string_view s, size_t i, char16_t& out) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    out = b;
    return 1;
  }
  if (b >= 0xA1 && b <= 0xDF) {
    out = static_cast<char16_t>(0xFF61 + (b - 0xA1));
    return 1;
  }
  if (CharLengthAt(s, i) == 2) {
    const char16_t u = Decoder().pair[(b << 8) | static_cast<unsigned char>(s[i + 1])];
    out = u != 0 ? u : kReplacement;  // an undefined pair is one unknown character
    return 2;
  }
  out = kReplacement;
  return 1;
}

// The system converter's one-way forms: look-alikes cp932 lacks, written as the character it has.
constexpr Cp932OneWayForm kOneWayForms[] = {
    {0x00A2, 0x8191},  // ¢ -> ￠
    {0x00A3, 0x8192},  // £ -> ￡
    {0x00A5, 0x5C},    // ¥ -> backslash
    {0x00AC, 0x81CA},  // ¬ -> ￢
    {0x2014, 0x815C},  // — -> ―
    {0x2016, 0x8161},  // ‖ -> ∥
    {0x203E, 0x7E},    // ‾ -> ~
    {0x2212, 0x817C},  // − -> －
    {0x301C, 0x8160},  // 〜 -> ～
};

// The code Utf8ToCp932 and Utf16ToCp932 write for a character, as the system converter does:
// Cp932CodeOf, plus the one-way forms of a few look-alikes (¥ -> \, 〜 -> ～ ...); a character
// cp932 lacks is "?", and the tag characters U+E0000-E007F are left out.
void AppendConverted(std::string& out, char32_t c) {
  if (c == 0) {
    out += '\0';
    return;
  }
  if (c >= 0xE0000 && c <= 0xE007F) return;
  uint16_t code = c < 0x10000 ? AllTables().encode.code[c] : 0;
  if (code == 0) {
    for (const auto& [from, to] : kOneWayForms)
      if (c == from) code = to;
  }
  if (code == 0) {
    out += '?';
  } else {
    if (code >= 0x100) out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
  }
}

}  // namespace

std::string Utf8ToCp932(std::string_view utf8, size_t* undecodable) {
  std::string out;
  out.reserve(utf8.size());
  size_t bad = 0;
  const char* const data = utf8.data();
  const size_t n = utf8.size();
  for (size_t i = 0; i < n;) {
    if (static_cast<unsigned char>(data[i]) < 0x80) {
      const size_t end = AsciiRunEnd(data, i + 1, n);
      out.append(data + i, end - i);
      i = end;
      continue;
    }
    bool cut;
    const size_t len = Utf8SequenceLength(utf8, i, &cut);
    if (len != 0) {
      AppendConverted(out, Utf8Character(utf8, i, len));
      i += len;
      continue;
    }
    const size_t malformed = Utf8MalformedLength(utf8, i);
    out += '?';
    bad += malformed;
    i += malformed;
  }
  if (undecodable != nullptr) *undecodable += bad;
  return out;
}

std::string Utf16ToCp932(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size() * 2);
  for (size_t i = 0; i < utf16.size(); ++i) {
    const char16_t u = utf16[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      AppendConverted(out, 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      out += '?';  // a lone surrogate; the unit after it is kept
    } else {
      AppendConverted(out, u);
    }
  }
  return out;
}

std::u16string Cp932ToUtf16(std::string_view cp932) {
  std::u16string out;
  out.reserve(cp932.size());
  for (size_t i = 0; i < cp932.size();) {
    char16_t u;
    i += DecodeOne(cp932, i, u);
    out += u;
  }
  return out;
}

std::string Cp932ToUtf8(std::string_view cp932) {
  // Written through a pointer, the room grown when less than one character's is left: exports of
  // whole books go through here.
  const auto& pairs = Decoder().pair;
  const size_t n = cp932.size();
  std::string out(n + n / 2 + 8, '\0');
  char* o = out.data();
  for (size_t i = 0; i < n;) {
    if (static_cast<size_t>(out.data() + out.size() - o) < 3) {
      const size_t used = static_cast<size_t>(o - out.data());
      out.resize(out.size() + (n - i) * 3 / 2 + 8);
      o = out.data() + used;
    }
    const auto b = static_cast<unsigned char>(cp932[i]);
    char16_t u;
    if (b < 0x80) {
      *o++ = static_cast<char>(b);
      ++i;
      continue;
    }
    if (b >= 0xA1 && b <= 0xDF) {
      u = static_cast<char16_t>(0xFF61 + (b - 0xA1));
      ++i;
    } else if (CharLengthAt(cp932, i) == 2) {
      u = pairs[(b << 8) | static_cast<unsigned char>(cp932[i + 1])];
      if (u == 0) u = kReplacement;  // an undefined pair is one unknown character
      i += 2;
    } else {
      u = kReplacement;
      ++i;
    }
    if (u < 0x80) {
      *o++ = static_cast<char>(u);
    } else if (u < 0x800) {
      *o++ = static_cast<char>(0xC0 | (u >> 6));
      *o++ = static_cast<char>(0x80 | (u & 0x3F));
    } else {
      *o++ = static_cast<char>(0xE0 | (u >> 12));
      *o++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  out.resize(static_cast<size_t>(o - out.data()));
  return out;
}

const std::bitset<65536>& RoundTripStablePairs() { return AllTables().stable; }

void RoundTripCp932InPlace(std::string& text, size_t* undecodable) {
  size_t bad = 0;
  const auto& table = RoundTrip().pair;
  const auto& stable = AllTables().stable;
  char* const data = text.data();
  const size_t n = text.size();
  size_t o = 0;  // never after i: no form is longer than what it comes from
  for (size_t i = 0; i < n;) {
    const auto b = static_cast<unsigned char>(data[i]);
    if (b < 0x80) {
      // A run of ASCII stays as it is: its end is found eight bytes at a time.
      const size_t end = AsciiRunEnd(data, i + 1, n);
      if (o != i) std::memmove(data + o, data + i, end - i);
      o += end - i;
      i = end;
      continue;
    }
    if (b >= 0xA1 && b <= 0xDF) {
      data[o++] = static_cast<char>(b);
      ++i;
      continue;
    }
    if (CharLengthAt(text, i) == 2) {
      const unsigned code = (b << 8) | static_cast<unsigned char>(data[i + 1]);
      if (stable[code]) {
        if (o != i) {
          data[o] = data[i];
          data[o + 1] = data[i + 1];
        }
        o += 2;
        i += 2;
        continue;
      }
      const uint16_t back = table[code];
      if (back != 0) {
        data[o++] = static_cast<char>(back >> 8);
        data[o++] = static_cast<char>(back & 0xFF);
      } else {
        data[o++] = '?';
        bad += 2;
      }
      i += 2;
      continue;
    }
    data[o++] = '?';
    ++bad;
    ++i;
  }
  text.resize(o);
  if (undecodable != nullptr) *undecodable += bad;
}

std::string RoundTripCp932(std::string_view cp932, size_t* undecodable) {
  std::string out(cp932);
  RoundTripCp932InPlace(out, undecodable);
  return out;
}

uint16_t Cp932CodeOf(char32_t c) { return c < 0x10000 ? AllTables().encode.code[c] : 0; }

std::span<const Cp932OneWayForm> Cp932OneWayForms() { return kOneWayForms; }

static_assert(std::size(kOneWayForms) == 9, "the variation selectors' codes lie below these");

uint16_t VariationSelectorCode(char32_t c) {
  if (c >= 0xFE00 && c <= 0xFE0F)
    return Cp932UserDefinedCode(kFirstVariationSelectorIndex + (c - 0xFE00));
  if (c >= 0xE0100 && c <= 0xE01EF)
    return Cp932UserDefinedCode(kFirstVariationSelectorIndex + 16 + (c - 0xE0100));
  return 0;
}

char32_t VariationSelectorOf(uint16_t code) {
  const unsigned lead = code >> 8, trail = code & 0xFF;
  if (lead < 0xF0 || lead > 0xF9 || trail < 0x40 || trail > 0xFC || trail == 0x7F) return 0;
  const size_t index = (lead - 0xF0) * 188 + (trail - 0x40) - (trail > 0x7F);
  if (index < kFirstVariationSelectorIndex ||
      index >= kFirstVariationSelectorIndex + kVariationSelectors)
    return 0;
  const size_t k = index - kFirstVariationSelectorIndex;
  return k < 16 ? static_cast<char32_t>(0xFE00 + k) : static_cast<char32_t>(0xE0100 + k - 16);
}

}  // namespace norven
