#include <gtest/gtest.h>

#include "engine/TextNormalisation.h"
#include "tests/support/TestSupport.h"

namespace norven {
namespace {

using test::S;
using test::U;

struct Conversion {
  std::string in;
  std::string out;
};

std::string Hex(std::string_view bytes) {
  std::string out;
  char b[4];
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, "%02X ", c);
    out += b;
  }
  return out;
}

// Expected bytes written out where the cp932 form is the point (symbols Windows maps its own way,
// composition of the sound marks).
TEST(WidthConversion, ToFullWidthGivesKnownBytes) {
  const Conversion cases[] = {
      {"A", "\x82\x60"},
      {"z", "\x82\x9A"},
      {"0", "\x82\x4F"},
      {"1-2-3", "\x82\x50\x81\x7C\x82\x51\x81\x7C\x82\x52"},  // １－２－３
      {" ", "\x81\x40"},                                      // ideographic space
      {"!", "\x81\x49"},
      {"~", "\x81\x60"},                 // ～
      {"\\", "\x81\x5F"},                // ＼
      {"\"", "\xFA\x57"},                // ＂ in the form Windows writes
      {"'", "\xFA\x56"},                 // ＇
      {"\xB6\xDE", "\x83\x4B"},          // ｶﾞ -> ガ
      {"\xCA\xDF", "\x83\x70"},          // ﾊﾟ -> パ
      {"\xB3\xDE", "\x83\x94"},          // ｳﾞ -> ヴ
      {"\xC2\xDE", "\x83\x64"},          // ﾂﾞ -> ヅ
      {"\xDC\xDE", "\x83\x8F\x81\x4A"},  // ﾜﾞ -> ワ゛ (cp932 has no ヷ)
      {"\xB1\xDF", "\x83\x41\x81\x4B"},  // ｱﾟ -> ア゜
      {"\xDE", "\x81\x4A"},              // ﾞ alone -> ゛
      {"\xDF\xDF", "\x81\x4B\x81\x4B"},  // ﾟﾟ -> ゜゜
      {"\xA1\xA2\xA3\xA4\xA5\xB0", "\x81\x42\x81\x75\x81\x76\x81\x41\x81\x45\x81\x5B"},  // ｡｢｣､･ｰ
      {"\xA6\xAF", "\x83\x92\x83\x62"},      // ｦｯ -> ヲッ
      {std::string("a\0b", 3), "\x82\x81"},  // a NUL ends the text
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(ToFullWidth(c.in)), Hex(c.out)) << Hex(c.in);
  // Kanji, hiragana, full-width text and control characters stay as they are.
  for (const char* same : {"東京都", "ひらがな", "ＡＢＣ", "〒", "\t\x7F"})
    EXPECT_EQ(ToFullWidth(S(same)), S(same)) << same;
}

TEST(WidthConversion, ToHalfWidthGivesKnownBytes) {
  const Conversion cases[] = {
      {S("１２３－４５６７"), "123-4567"},
      {S("ＡＢｃ！"), "ABc!"},
      {"\x81\x40", " "},
      {"\x81\x60\x81\x5F", "~\\"},
      {"\xFA\x57\xEE\xFC", "\"\""},  // ＂ in either of the codes cp932 holds it at
      {S("ガパヴヅ"), "\xB6\xDE\xCA\xDF\xB3\xDE\xC2\xDE"},
      {S("゛゜"), "\xDE\xDF"},
      {S("。「」、・ー"), "\xA1\xA2\xA3\xA4\xA5\xB0"},
      {S("ヲッァ"), "\xA6\xAF\xA7"},
      {S("１") + std::string(1, '\0') + S("２"), "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(ToHalfWidth(c.in)), Hex(c.out)) << U(c.in);
  // No half-width form: kanji (numerals too), hiragana, 〒, ヮヵヶ; half-width text stays.
  for (const char* same : {"一二三", "ひらがな", "〒", "ヮヵヶ", "abc ｱｲｳ"})
    EXPECT_EQ(ToHalfWidth(S(same)), S(same)) << same;
}

TEST(WidthConversion, HalfWidthUndoesFullWidth) {
  std::vector<std::string> texts;
  for (int b = 0x20; b <= 0x7E; ++b) texts.emplace_back(1, static_cast<char>(b));
  for (int b = 0xA1; b <= 0xDF; ++b) {
    texts.emplace_back(1, static_cast<char>(b));
    texts.push_back(std::string(1, static_cast<char>(b)) + "\xDE");
    texts.push_back(std::string(1, static_cast<char>(b)) + "\xDF");
  }
  for (const auto& text : texts) {
    const std::string full = ToFullWidth(text);
    EXPECT_EQ(Hex(ToHalfWidth(full)), Hex(text)) << U(full);
    EXPECT_EQ(full.size() % 2, 0u);
    EXPECT_LE(full.size(), text.size() * 2);
  }
}

TEST(KanjiNumerals, WholeCharactersOnly) {
  const Conversion cases[] = {
      {S("〇一二三四五六七八九"), "0123456789"},
      {S("〇〇〇"), "000"},
      {S("a一ｱ二"),
       "a1\xB1"
       "2"},
      {S("十百壱"), S("十百壱")},
      {"\x88", "\x88"},
      // ヨ (83 88) followed by 堯 (EA 9F): bytes 88 EA are 一 but belong to two characters.
      {"\x83\x88\xEA\x9F", "\x83\x88\xEA\x9F"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(KanjiNumeralsToDigits(c.in)), Hex(c.out)) << U(c.in);
}

TEST(PostalCode, Normalisation) {
  const Conversion cases[] = {
      {"", ""},
      {S("１２３－４５６７"), "1234567"},
      {S("〒一二三-四五六七"), "1234567"},
      {S("〒1234567"), "1234567"},
      {"123 4567", "1234567"},
      {S("１２３"), "123"},
      {S("123-4567 TEL 03-1234-5678"),
       "123456703"
       "12345678"},
      {std::string("12\0"
                   "34",
                   5),
       "12"},
      // Bytes of other characters never make a digit.
      {S("ヨ") + "\xEA\x9F", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalisePostalCode(c.in), c.out) << U(c.in);
  EXPECT_EQ(DigitsOnly("a1\xB2"
                       "2\x82\x50"),
            "12");
}

TEST(PostalCode, OnePassGivesTheComposition) {
  // NormalisePostalCode works in one pass; it must agree with the three steps one after another,
  // also on malformed text (lone lead bytes, bytes that are no character).
  const std::string texts[] = {
      S("〒１２３－４５６７"),
      S("一二三四五六七八九〇"),
      S("ガ１ｶﾞ2"),
      "\x88"
      "1\x82\x4F",
      "\x88\x82\x4F"
      "5",
      "\x81",
      "9\x81",
      "\xFD\x80\xA0"
      "7",
      S("ヨ") +
          "\xEA\x9F"
          "3",
      std::string("1\0"
                  "2",
                  3),
      "\xFA\x57"
      "8",
      S("８　９"),
      S("TEL:０３(１２３４)５６７８"),
  };
  for (const auto& text : texts)
    EXPECT_EQ(NormalisePostalCode(text), DigitsOnly(KanjiNumeralsToDigits(ToHalfWidth(text))))
        << U(text);
}

TEST(TownName, CutBeforeParenthesis) {
  const Conversion cases[] = {
      {S("丸の内"), S("丸の内")},
      {S("北十条西（１～４丁目）"), S("北十条西")},
      {S("中央（次のビルを除く）"), S("中央")},
      {S("（"), ""},
      {S("（（"), ""},
      {S("（大字）本町（１丁目）"), S("大字）本町")},
      {"", ""},
      // 0x69 after the lead byte of another character is no parenthesis.
      {S("ア") + "\x81\x81\x69", S("ア") + "\x81\x81\x69"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(U(CutTownName(c.in)), U(c.out)) << U(c.in);
    EXPECT_EQ(CutTownName(CutTownName(c.in)), CutTownName(c.in)) << U(c.in);
  }
}

}  // namespace
}  // namespace norven
