#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <string>

#include "platform/Cp932.h"
#include "platform/Utf8.h"

namespace norven {
namespace {

struct Known {
  const char* utf8;
  const char* cp932;
};

// Characters address books really hold, with the bytes Windows writes for them.
TEST(Cp932, EncodesKnownCharactersAsWindowsDoes) {
  const Known cases[] = {
      {"髙", "\xFB\xFC"},  // IBM extension, never the NEC-selected ED/EE rows
      {"﨑", "\xFA\xB1"},  {"①", "\x87\x40"},     {"Ⅲ", "\x87\x56"},
      {"㎝", "\x87\x70"},  {"～", "\x81\x60"},     {"－", "\x81\x7C"},
      {"〒", "\x81\xA7"},  {"ｱ", "\xB1"},          {"表", "\x95\x5C"},
      {"A,b", "A,b"},      {"\xEE\x80\x80", "\xF0\x40"},  // user-defined area
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
    EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
  }
}

TEST(Cp932, CharactersItLacksBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCp932("a😀b"), "a?b");
  EXPECT_EQ(Utf8ToCp932("a\xE4\xB8"), "a?");  // truncated UTF-8
  EXPECT_EQ(Utf8ToCp932("丂"), "?");           // not in cp932
  EXPECT_EQ(Utf16ToCp932(u"x\xD83D\xDE00y"), "x?y");
}

// The system's own converter, one character at a time: the reference the table-driven converter
// must agree with for every character (the C library's CP932 on Linux, code page 932 on Windows).
// Each answers "?" for what it cannot convert.
class SystemConverter {
 public:
#ifdef _WIN32
  std::string ToCp932(const std::string& utf8) const {
    wchar_t wide[4];
    const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                        static_cast<int>(utf8.size()), wide, 4);
    char out[16];
    BOOL usedDefault = FALSE;
    const int m = ::WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide, n, out, sizeof out, nullptr,
                                        &usedDefault);
    if (m <= 0 || usedDefault) return "?";
    // Code page 932 has single bytes of its own for U+0080 and U+F8F0-F8F3 (0x80, 0xA0, 0xFD-FF),
    // which the cp932 of files, the C library's and this program's, leaves out.
    if (m == 1 && (static_cast<unsigned char>(out[0]) >= 0xFD || out[0] == '\x80' || out[0] == '\xA0'))
      return "?";
    return std::string(out, static_cast<size_t>(m));
  }
  std::string FromCp932(const std::string& code) const {
    wchar_t wide[4];
    const int n = ::MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, code.data(),
                                        static_cast<int>(code.size()), wide, 4);
    if (n <= 0) return "?";
    char out[16];
    const int m = ::WideCharToMultiByte(CP_UTF8, 0, wide, n, out, sizeof out, nullptr, nullptr);
    return std::string(out, static_cast<size_t>(m));
  }
#else
  SystemConverter()
      : encode_(iconv_open("CP932", "UTF-8")), decode_(iconv_open("UTF-8", "CP932")) {
    EXPECT_NE(encode_, reinterpret_cast<iconv_t>(-1));
    EXPECT_NE(decode_, reinterpret_cast<iconv_t>(-1));
  }
  ~SystemConverter() {
    iconv_close(encode_);
    iconv_close(decode_);
  }
  std::string ToCp932(const std::string& utf8) const { return Convert(encode_, utf8); }
  std::string FromCp932(const std::string& code) const { return Convert(decode_, code); }

 private:
  static std::string Convert(iconv_t cd, std::string in) {
    char out[16];
    char* ip = in.data();
    char* op = out;
    size_t il = in.size(), ol = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) return "?";
    return std::string(out, op);
  }
  iconv_t encode_, decode_;
#endif
};

#ifndef _WIN32
// (Linux only: code page 932 of Windows writes no JIS forms such as U+00A2 ¢, which the cp932 of
// files, the C library's and this program's on every system, writes as ￠.)
TEST(Cp932, AgreesWithTheSystemConverterForEveryCharacter) {
  const SystemConverter system;
  for (char32_t c = 0; c < 0x110000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string utf8;
    AppendUtf8(utf8, c);
    std::u16string utf16;
    if (c < 0x10000) {
      utf16 += static_cast<char16_t>(c);
    } else {
      utf16 += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      utf16 += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
    const std::string expected = system.ToCp932(utf8);
    ASSERT_EQ(Utf8ToCp932(utf8), expected) << std::hex << static_cast<unsigned>(c);
    ASSERT_EQ(Utf16ToCp932(utf16), expected) << std::hex << static_cast<unsigned>(c);
  }
}
#endif

// The generated table against the system's converter, code by code: what every two-byte code
// decodes to, and what it comes back as when written in cp932 again.
TEST(Cp932Table, AgreesWithTheSystemConverterForEveryCode) {
  const SystemConverter system;
  int defined = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsCp932LeadByte(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const std::string code = {static_cast<char>(lead), static_cast<char>(trail)};
      const std::string utf8 = system.FromCp932(code);
      if (utf8 == "?") {
        ASSERT_EQ(RoundTripCp932(code), "?") << std::hex << lead << trail;
        continue;
      }
      ++defined;
      ASSERT_EQ(Cp932ToUtf8(code), utf8) << std::hex << lead << trail;
      ASSERT_EQ(RoundTripCp932(code), system.ToCp932(utf8)) << std::hex << lead << trail;
    }
  }
  EXPECT_EQ(defined, 9604);  // 7,724 characters and the 1,880 user-defined codes
}

TEST(Cp932, MalformedInputBecomesOneQuestionMarkASequence) {
  const std::pair<const char*, const char*> utf8Cases[] = {
      {"a\xC0\x80!", "a?!"},           // overlong
      {"\xED\xA0\x80x", "?x"},         // an encoded surrogate
      {"\xE3\x81!", "?!"},             // cut short by an ASCII byte
      {"\x80\x80", "??"},              // stray continuation bytes
      {"\xF8\x88\x80\x80\x80", "??"},  // five-byte form: four, then one stray
      {"\xF4\x90\x80\x80", "?"},       // above U+10FFFF
  };
  for (const auto& [in, out] : utf8Cases) EXPECT_EQ(Utf8ToCp932(in), out) << in;
  // A lone surrogate costs only itself, never the character after it.
  EXPECT_EQ(Utf16ToCp932(u"A\xD83D\x6771"), "A?\x93\x8C");
  EXPECT_EQ(Utf16ToCp932(u"\xDE00\xD83D"), "??");
}

TEST(Cp932, RoundTripNormalisesLikeWindows) {
  // NEC-selected IBM extension (ED40 = 纊) comes back in its IBM form FA5C.
  EXPECT_EQ(RoundTripCp932("\xED\x40"), "\xFA\x5C");
  EXPECT_EQ(RoundTripCp932("\x87\x40\xFB\xFC"), "\x87\x40\xFB\xFC");
  // Invalid and undefined sequences become one "?" each.
  EXPECT_EQ(RoundTripCp932("a\x80" "b"), "a?b");
  EXPECT_EQ(RoundTripCp932("\x85\x40x"), "?x");  // undefined pair
  EXPECT_EQ(RoundTripCp932("x\x82"), "x?");      // lone lead byte at the end
  EXPECT_EQ(RoundTripCp932("\x82\x0A"), "?\n");  // a line break is never eaten
}

TEST(Cp932, Utf16MatchesUtf8) {
  EXPECT_EQ(Cp932ToUtf16("\x93\x8C\x8B\x9E"), u"東京");
  EXPECT_EQ(Utf16ToCp932(u"東京都"), Utf8ToCp932("東京都"));
  EXPECT_EQ(Cp932ToUtf8("\x80"), "\xEF\xBF\xBD");
}

// The in-place round trip skips runs eight bytes at a time: every kind of sequence at every
// position around a block edge comes out as decoding and encoding it again gives, with its
// undecodable bytes counted.
TEST(Cp932, RoundTripInPlaceAtEveryBlockPosition) {
  struct Kind {
    std::string bytes;
    size_t undecodable;
  };
  const Kind kinds[] = {
      {"a", 0},        {"\xB1", 0},     {"\x93\x8C", 0}, {"\xED\x40", 0}, {"\x87\x40", 0},
      {"\x85\x40", 2}, {"\x80", 1},     {"\xA0", 1},     {"\xFD", 1},     {"\x82\x0A", 1},
      {"\x82,", 1},     {"\x82\x7F", 1}, {"\x81", 1},
  };
  const std::string fillers[] = {"a", "\x82\xA0", "\xB1"};
  for (const Kind& kind : kinds) {
    for (const std::string& filler : fillers) {
      for (size_t at = 0; at <= 19; ++at) {
        std::string before;
        while (before.size() < at) before += filler;
        if (before.size() > at) before.resize(at - 1);  // whole two-byte characters
        for (const std::string& after : {std::string(), std::string("0123456789abc\x93\x8C")}) {
          if (kind.bytes == "\x81" && !after.empty()) continue;  // a lone lead byte at the end only
          const std::string in = before + kind.bytes + after;
          size_t undecodable = 0;
          std::string out = in;
          RoundTripCp932InPlace(out, &undecodable);
          EXPECT_EQ(out, Utf8ToCp932(Cp932ToUtf8(in))) << testing::PrintToString(in);
          EXPECT_EQ(undecodable, kind.undecodable) << testing::PrintToString(in);
        }
      }
    }
  }
}

}  // namespace
}  // namespace norven
