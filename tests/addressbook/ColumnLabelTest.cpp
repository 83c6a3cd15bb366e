#include <gtest/gtest.h>

#include "addressbook/ColumnLabel.h"
#include "tests/support/TestSupport.h"

namespace norven {
namespace {

using test::S;
using test::U;

struct LabelCase {
  int column;
  const char* field;  // UTF-8
  bool header;
  const char* label;  // UTF-8
};

TEST(MakeColumnLabel, FollowsTheLengthAndByteHeadRules) {
  const LabelCase cases[] = {
      // Without the header option: number and text in parentheses, cut after 12 characters.
      {3, "住所", false, "3列目（住所）"},
      {1, "", false, "1列目（※空白）"},
      {12, "TEL", false, "12列目（TEL）"},
      {1, "ABCDEFGHIJKL", false, "1列目（ABCDEFGHIJKL）"},
      {1, "ABCDEFGHIJKLM", false, "1列目（ABCDEFGHIJKL...）"},
      {2, "あいうえおかきくけこさし", false, "2列目（あいうえおかきくけこさし）"},
      {2, "あいうえおかきくけこさしす", false, "2列目（あいうえおか...）"},
      // The cut counts bytes: a double-byte character straddling byte 12 is taken whole.
      {4, "ABCDEFGHIJKあい", false, "4列目（ABCDEFGHIJKあ...）"},
      {5, "ｱｲｳｴｵｶｷｸｹｺｻｼｽ", false, "5列目（ｱｲｳｴｵｶｷｸｹｺｻｼ...）"},
      // With the header option: the text itself, cut after 16 characters.
      {1, "", true, "※空白"},
      {1, "氏名", true, "氏名"},
      {1, "ABCDEFGHIJKLMNOP", true, "ABCDEFGHIJKLMNOP"},
      {1, "ABCDEFGHIJKLMNOPQ", true, "ABCDEFGHIJKLMNOP..."},
      {1, "あいうえおかきくけこさしすせそた", true, "あいうえおかきくけこさしすせそた"},
      {1, "あいうえおかきくけこさしすせそたち", true, "あいうえおかきく..."},
      {1, "ABCDEFGHIJKLMNOあい", true, "ABCDEFGHIJKLMNOあ..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(U(MakeColumnLabel(c.column, S(c.field), c.header)), c.label);
  }
}

TEST(MakeColumnLabel, SameHeaderTextGivesSameLabel) {
  EXPECT_EQ(MakeColumnLabel(2, S("住所"), true), MakeColumnLabel(5, S("住所"), true));
  EXPECT_NE(MakeColumnLabel(2, S("住所"), false), MakeColumnLabel(5, S("住所"), false));
}

TEST(Cp932Head, TakesWholeCharactersUntilEnoughBytes) {
  struct Case {
    std::string text;
    std::size_t bytes;
    std::string head;
  };
  const Case cases[] = {
      {"ABCDEF", 4, "ABCD"},
      {"AB", 4, "AB"},
      {S("Aあい"), 2, S("Aあ")},
      {S("あい"), 2, S("あ")},
      {"", 3, ""},
      // A lead byte at the very end has no trail byte: the head stops at the text's end.
      {"ABC\x82", 4, "ABC\x82"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(U(c.text));
    EXPECT_EQ(Cp932Head(c.text, c.bytes), c.head);
  }
}

}  // namespace
}  // namespace norven
