#include "engine/TextNormalisation.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/SjisText.h"
#include "platform/Cp932.h"

namespace norven {
namespace {

// The full-width forms of the half-width katakana U+FF61-U+FF9F (bytes A1-DF), in that order.
constexpr char16_t kFullKana[] =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノ"
    u"ハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
static_assert(sizeof kFullKana / sizeof kFullKana[0] == 0xDF - 0xA1 + 2);

constexpr unsigned char kVoicedMark = 0xDE;      // ﾞ
constexpr unsigned char kSemiVoicedMark = 0xDF;  // ﾟ
constexpr unsigned char kKanaU = 0xB3;           // ｳ, voiced: ヴ

// Half-width kana that take ﾞ (ｶ-ﾄ, ﾊ-ﾎ) and ﾟ (ﾊ-ﾎ); their voiced forms follow the base form
// in Unicode (ガ = カ + 1, パ = ハ + 2).
bool TakesVoicedMark(unsigned char b) {
  return (b >= 0xB6 && b <= 0xC4) || (b >= 0xCA && b <= 0xCE);
}
bool TakesSemiVoicedMark(unsigned char b) { return b >= 0xCA && b <= 0xCE; }

char16_t FullKana(unsigned char b) { return kFullKana[b - 0xA1]; }

// Two cp932 bytes of one character that cp932 holds (every form used here does).
uint16_t Cp932Pair(char16_t u) {
  const std::string bytes = Utf16ToCp932(std::u16string_view(&u, 1));
  if (bytes.size() != 2) return 0;
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[0]) << 8 |
                               static_cast<unsigned char>(bytes[1]));
}

// Byte kinds for the full-width conversion.
constexpr uint8_t kLead = 1;    // lead byte of a two-byte character
constexpr uint8_t kTrail = 2;   // may be the second byte of one
constexpr uint8_t kWidens = 4;  // ASCII or half-width katakana: has (or may have) a full-width form

struct FullWidthTable {
  std::array<uint8_t, 256> kind{};
  std::array<uint16_t, 256> single{};  // byte -> two-byte full-width form, 0: unchanged
  std::array<uint16_t, 256> voiced{};  // kana byte + ﾞ -> composed form, 0: none
  std::array<uint16_t, 256> semi{};    // kana byte + ﾟ -> composed form, 0: none
  FullWidthTable() {
    single[0x20] = Cp932Pair(u'\u3000');
    for (unsigned c = 0x21; c <= 0x7E; ++c)
      single[c] = Cp932Pair(static_cast<char16_t>(0xFF01 + c - 0x21));
    for (unsigned b = 0xA1; b <= 0xDF; ++b) {
      single[b] = Cp932Pair(FullKana(static_cast<unsigned char>(b)));
      if (TakesVoicedMark(static_cast<unsigned char>(b)))
        voiced[b] = Cp932Pair(FullKana(static_cast<unsigned char>(b)) + 1);
      if (TakesSemiVoicedMark(static_cast<unsigned char>(b)))
        semi[b] = Cp932Pair(FullKana(static_cast<unsigned char>(b)) + 2);
    }
    voiced[kKanaU] = Cp932Pair(u'ヴ');
    for (unsigned b = 0; b < 256; ++b) {
      const auto c = static_cast<unsigned char>(b);
      kind[b] = (IsCp932LeadByte(c) ? kLead : 0) |
                (IsCp932TrailByte(static_cast<char>(c)) ? kTrail : 0) |
                (b < 0x80 || (b >= 0xA1 && b <= 0xDF) ? kWidens : 0);
    }
  }
};

const FullWidthTable& FullWidth() {
  static const FullWidthTable table;
  return table;
}

// Two-byte character -> half-width form: 0 unchanged; else low byte = the single byte, high byte
// 1 (alone), 2 (+ ﾞ) or 3 (+ ﾟ).
struct HalfWidthTable {
  std::array<uint16_t, 65536> pair{};
  HalfWidthTable() {
    std::array<uint16_t, 0x10000> fromUnicode{};
    fromUnicode[0x3000] = 0x100 | 0x20;
    for (unsigned c = 0x21; c <= 0x7E; ++c)
      fromUnicode[0xFF01 + c - 0x21] = static_cast<uint16_t>(0x100 | c);
    for (unsigned b = 0xA1; b <= 0xDF; ++b) {
      const char16_t full = FullKana(static_cast<unsigned char>(b));
      fromUnicode[full] = static_cast<uint16_t>(0x100 | b);
      if (TakesVoicedMark(static_cast<unsigned char>(b)))
        fromUnicode[full + 1] = static_cast<uint16_t>(0x200 | b);
      if (TakesSemiVoicedMark(static_cast<unsigned char>(b)))
        fromUnicode[full + 2] = static_cast<uint16_t>(0x300 | b);
    }
    fromUnicode[u'ヴ'] = 0x200 | kKanaU;
    // Every two-byte code that decodes to one of those characters (duplicated codes included).
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsCp932LeadByte(static_cast<unsigned char>(lead))) continue;
      for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
        if (trail == 0x7F) continue;
        const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        const std::u16string u = Cp932ToUtf16(std::string_view(bytes, 2));
        if (u.size() == 1 && u[0] != 0xFFFD) pair[lead << 8 | trail] = fromUnicode[u[0]];
      }
    }
  }
};

const HalfWidthTable& HalfWidth() {
  static const auto table = std::make_unique<HalfWidthTable>();
  return *table;
}

// The ten kanji numerals, as two-byte codes, with their digits.
constexpr std::array<std::pair<uint16_t, char>, 10> kNumerals = {{{0x815A, '0'},
                                                                  {0x88EA, '1'},
                                                                  {0x93F1, '2'},
                                                                  {0x8E4F, '3'},
                                                                  {0x8E6C, '4'},
                                                                  {0x8CDC, '5'},
                                                                  {0x985A, '6'},
                                                                  {0x8EB5, '7'},
                                                                  {0x94AA, '8'},
                                                                  {0x8BE3, '9'}}};

uint16_t PairAt(std::string_view text, size_t i) {
  return static_cast<uint16_t>(static_cast<unsigned char>(text[i]) << 8 |
                               static_cast<unsigned char>(text[i + 1]));
}

// The width conversions stop at a NUL, as a C string would.
std::string_view UpToNul(std::string_view text) {
  if (const void* nul = text.empty() ? nullptr : std::memchr(text.data(), '\0', text.size()))
    return text.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - text.data()));
  return text;
}

}  // namespace

std::string ToHalfWidth(std::string_view text) {
  text = UpToNul(text);
  const auto& table = HalfWidth().pair;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (CharLengthAt(text, i) == 1) {
      out += text[i++];
      continue;
    }
    const uint16_t half = table[PairAt(text, i)];
    if (half == 0) {
      out.append(text.substr(i, 2));
    } else {
      out += static_cast<char>(half & 0xFF);
      if (half >> 8 == 2) out += static_cast<char>(kVoicedMark);
      if (half >> 8 == 3) out += static_cast<char>(kSemiVoicedMark);
    }
    i += 2;
  }
  return out;
}

bool AppendFullWidth(std::string_view text, std::string& out) {
  const FullWidthTable& table = FullWidth();
  const size_t base = out.size();
  out.resize(base + text.size() * 2);
  char* o = out.data() + base;
  bool pairs = true;
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    // Two-byte characters are copied as they are; addresses are mostly made of them.
    while (i + 1 < n && (table.kind[t[i]] & kLead) && (table.kind[t[i + 1]] & kTrail)) {
      std::memcpy(o, t + i, 2);
      o += 2;
      i += 2;
    }
    if (i == n) break;
    const unsigned char b = t[i];
    if (b == 0) break;  // the text ends at a NUL, as a C string would
    uint16_t full = 0;
    if (table.kind[b] & kWidens) {
      const unsigned char next = i + 1 < n ? t[i + 1] : 0;
      if (next == kVoicedMark && table.voiced[b] != 0) {
        full = table.voiced[b];
        ++i;
      } else if (next == kSemiVoicedMark && table.semi[b] != 0) {
        full = table.semi[b];
        ++i;
      } else {
        full = table.single[b];
      }
    }
    ++i;
    if (full != 0) {
      o[0] = static_cast<char>(full >> 8);
      o[1] = static_cast<char>(full & 0xFF);
      o += 2;
    } else {
      *o++ = static_cast<char>(b);
      pairs = false;
    }
  }
  out.resize(static_cast<size_t>(o - out.data()));
  return pairs;
}

std::string ToFullWidth(std::string_view text) {
  std::string out;
  AppendFullWidth(text, out);
  return out;
}

std::string KanjiNumeralsToDigits(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (CharLengthAt(text, i) == 2) {
      const uint16_t pair = PairAt(text, i);
      char digit = 0;
      for (const auto& [code, d] : kNumerals)
        if (code == pair) digit = d;
      if (digit != 0)
        out += digit;
      else
        out.append(text.substr(i, 2));
      i += 2;
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string DigitsOnly(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\0') break;
    if (c >= '0' && c <= '9') out += c;
  }
  return out;
}

// The same as DigitsOnly(KanjiNumeralsToDigits(ToHalfWidth(field))) in one pass: a character
// gives a digit when it is one, becomes one in half width, or is a kanji numeral; the half-width
// forms of other characters are never digits nor lead bytes, so the characters stay the same.
std::string NormalisePostalCode(std::string_view field) {
  const auto& half = HalfWidth().pair;
  std::string out(field.size(), '\0');  // never more digits than bytes
  char* o = out.data();
  for (size_t i = 0; i < field.size();) {
    const auto b = static_cast<unsigned char>(field[i]);
    if (CharLengthAt(field, i) == 1) {
      if (b == 0) break;
      if (b >= '0' && b <= '9') *o++ = static_cast<char>(b);
      ++i;
      continue;
    }
    const uint16_t pair = PairAt(field, i);
    i += 2;
    if (const uint16_t h = half[pair]; h != 0) {
      const auto c = static_cast<char>(h & 0xFF);
      if (h >> 8 == 1 && c >= '0' && c <= '9') *o++ = c;
      continue;
    }
    for (const auto& [code, digit] : kNumerals)
      if (code == pair) *o++ = digit;
  }
  out.resize(static_cast<size_t>(o - out.data()));
  return out;
}

std::string_view CutTownNameView(std::string_view town) {
  static const std::string open = Utf8ToCp932("（");
  size_t start = 0;
  while (town.substr(start, open.size()) == open) start += open.size();
  const std::string_view rest = town.substr(start);
  return rest.substr(0, FindAtCharStart(rest, open, 0));
}

std::string CutTownName(std::string_view town) { return std::string(CutTownNameView(town)); }

}  // namespace norven
