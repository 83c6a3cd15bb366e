/*
 * Checks the reading and writing of UTF-8 sequences, the guess whether bytes are UTF-8, and the
 * conversion to and from cp932. Valid sequences go from bytes to character and back, so reader and
 * writer are checked against each other. S gives the cp932 form of a literal.
 */
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include "platform/Cp932.h"
#include "tests/support/TestSupport.h"

namespace norven {
namespace {

using test::S;

TEST(Utf8Test, SequencesAndCharacters) {
  struct Case {
    std::string bytes;
    size_t length;
    // Tells the two meanings of length 0 apart: true when the text ends inside a sequence that is
    // valid so far (E6 9D lacks its third byte), false when no further byte could mend it (E6
    // followed by "a").
    bool cut;
    char32_t character;
  };
  const Case cases[] = {
      {"a", 1, false, U'a'},
      {"\xC3\xA9", 2, false, U'é'},
      {"\xE6\x9D\xB1", 3, false, U'東'},
      {"\xF0\xA0\xAE\xB7", 4, false, U'𠮷'},
      {"\xE6\x9D", 0, true, 0},
      {"\xF0\xA0", 0, true, 0},
      {"\xC0\xAF", 0, false, 0},          // overlong
      {"\xE0\x80\x80", 0, false, 0},      // overlong
      {"\xED\xA0\x80", 0, false, 0},      // surrogate
      {"\xF4\x90\x80\x80", 0, false, 0},  // above U+10FFFF
      {"\x80", 0, false, 0},
      {"\xFF", 0, false, 0},
      {"\xE6" "a", 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    bool cut = false;
    EXPECT_EQ(Utf8SequenceLength(c.bytes, 0, &cut), c.length);
    EXPECT_EQ(cut, c.cut);
    if (c.length > 0) {
      EXPECT_EQ(Utf8Character(c.bytes, 0, c.length), c.character);
      std::string back;
      AppendUtf8(back, c.character);
      EXPECT_EQ(back, c.bytes);
    }
  }
}

TEST(Utf8Test, LooksLikeUtf8) {
  EXPECT_TRUE(LooksLikeUtf8("東京都", true));
  EXPECT_FALSE(LooksLikeUtf8("abc", true));  // nothing to tell
  EXPECT_FALSE(LooksLikeUtf8(S("東京都"), true));
  EXPECT_FALSE(LooksLikeUtf8(S("ｱｲｳｴｵ"), true));
  // Each character takes three bytes, so seven bytes end one byte into the third. The second
  // argument says whether the text is complete; a cut end is accepted only when it is false.
  EXPECT_TRUE(LooksLikeUtf8(std::string("東京都").substr(0, 7), false));
  EXPECT_FALSE(LooksLikeUtf8(std::string("東京都").substr(0, 7), true));
}

TEST(Utf8Test, ConversionToCp932) {
  EXPECT_EQ(Utf8ToCp932("東京都千代田区ｱｲ①髙a"), S("東京都千代田区ｱｲ①髙a"));
  EXPECT_EQ(Utf8ToCp932("𠮷野"), std::string("?").append(S("野")));
  // The JIS forms Japan Post's UTF-8 edition writes read as the cp932 edition's characters.
  EXPECT_EQ(Utf8ToCp932("大通西（１〜１９丁目）"), S("大通西（１～１９丁目）"));
  EXPECT_EQ(Utf8ToCp932("−―—‖¢£¬"), S("－――∥￠￡￢"));
  size_t bad = 0;
  EXPECT_EQ(Utf8ToCp932("a\x80\xE6\x9D", &bad), "a??");  // a stray byte, a cut sequence
  // Bytes are counted, not question marks: one for the stray 80 and two for the cut E6 9D.
  EXPECT_EQ(bad, 3u);
  EXPECT_EQ(Cp932CodeOf(U'髙'), 0xFBFC);  // the IBM form, as Windows writes it
  EXPECT_EQ(Cp932CodeOf(U'ｱ'), 0xB1);
  // 0 means that cp932 has no such character.
  EXPECT_EQ(Cp932CodeOf(U'𠮷'), 0);
  // Every cp932 character comes back from its code.
  for (char32_t c : {U'～', U'－', U'∥', U'￢', U'仝'}) {
    std::string code;
    const uint16_t k = Cp932CodeOf(c);
    ASSERT_NE(k, 0) << static_cast<uint32_t>(c);
    // These characters all have two-byte codes, with the lead byte in the upper half.
    code += static_cast<char>(k >> 8);
    code += static_cast<char>(k & 0xFF);
    std::string utf8;
    AppendUtf8(utf8, c);
    EXPECT_EQ(Cp932ToUtf8(code), utf8);
  }
}

}  // namespace
}  // namespace norven
