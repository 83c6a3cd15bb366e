#include "platform/Cp932.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace norven
