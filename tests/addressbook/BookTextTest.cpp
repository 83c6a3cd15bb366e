/*
 * Checks how a book's encoding is chosen and how its bytes become cp932 text and go back to UTF-8
 * or to plain cp932. Characters that cp932 lacks get two-byte codes inside the decoded text; a
 * BookText object hands them out while decoding and needs them again in ToUtf8, so each test
 * converts back with the object that decoded. The remaining tests cover input cut into pieces, the
 * count of unreadable bytes, the limit on codes, the fixed codes of variation selectors, and
 * loading whole files.
 */
#include "addressbook/BookText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "addressbook/AddressBook.h"
#include "addressbook/BookEncoding.h"
#include "platform/Cp932.h"
#include "tests/support/BookReference.h"
#include "tests/support/TestSupport.h"

namespace norven {
namespace {

using test::S;

const std::string kMark = "\xEF\xBB\xBF";

TEST(BookEncodingTest, Detection) {
  // wanted is the requested encoding, complete says whether bytes are the whole book or only its
  // beginning, and mark is the expected length of the byte order mark.
  struct Case {
    const char* name;
    std::string bytes;
    InputEncoding wanted;
    bool complete;
    BookEncoding encoding;
    size_t mark;
  };
  const std::string utf8 = "山田太郎,100-0001,東京都千代田区千代田\r\n";
  const std::string cp932 = S(utf8);
  // A byte order mark beats the requested encoding, and a requested encoding beats the content.
  // The four bytes of utf8.substr(0, 4) are 山 and the first byte of 田: with more to come the cut
  // is no evidence against UTF-8, but in a complete book it makes one bad byte against one
  // character, and the answer is cp932.
  const Case cases[] = {
      {"empty", "", InputEncoding::Auto, true, BookEncoding::Cp932, 0},
      {"ASCII only", "a,b,c\r\n", InputEncoding::Auto, true, BookEncoding::Cp932, 0},
      {"UTF-8 without mark", utf8, InputEncoding::Auto, true, BookEncoding::Utf8, 0},
      {"cp932 Japanese", cp932, InputEncoding::Auto, true, BookEncoding::Cp932, 0},
      {"UTF-8 mark", kMark + utf8, InputEncoding::Auto, true, BookEncoding::Utf8, 3},
      {"UTF-8 mark beats the option", kMark + "a", InputEncoding::Cp932, true, BookEncoding::Utf8, 3},
      {"UTF-16 LE mark", "\xFF\xFE" "a\0", InputEncoding::Utf8, true, BookEncoding::Utf16LE, 2},
      {"UTF-16 BE mark", "\xFE\xFF\0a", InputEncoding::Auto, true, BookEncoding::Utf16BE, 2},
      {"forced cp932", utf8, InputEncoding::Cp932, true, BookEncoding::Cp932, 0},
      {"forced UTF-8", cp932, InputEncoding::Utf8, true, BookEncoding::Utf8, 0},
      // A stray byte is one among many characters: it is counted as undecodable, the book UTF-8.
      {"UTF-8 then one bad byte", utf8 + "\xFF", InputEncoding::Auto, true, BookEncoding::Utf8, 0},
      {"as many bad bytes as characters", "\xE6\x9D\xB1\xFF\xE4\xBA\xAC\xFF", InputEncoding::Auto,
       true, BookEncoding::Cp932, 0},
      {"Japanese after ASCII", std::string(100000, 'a') + utf8, InputEncoding::Auto, true,
       BookEncoding::Utf8, 0},
      {"prefix cut inside a character", utf8.substr(0, 4), InputEncoding::Auto, false,
       BookEncoding::Utf8, 0},
      {"whole book cut inside a character", utf8.substr(0, 4), InputEncoding::Auto, true,
       BookEncoding::Cp932, 0},
      {"overlong form", "a\xC0\xAF", InputEncoding::Auto, true, BookEncoding::Cp932, 0},
      {"surrogate", "a\xED\xA0\x80", InputEncoding::Auto, true, BookEncoding::Cp932, 0},
      {"above U+10FFFF", "a\xF4\x90\x80\x80", InputEncoding::Auto, true, BookEncoding::Cp932, 0},
      {"half-width katakana in cp932", "\xB1\xB2\xB3", InputEncoding::Auto, true,
       BookEncoding::Cp932, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DetectedEncoding got = DetectBookEncoding(c.bytes, c.wanted, c.complete);
    EXPECT_EQ(got.encoding, c.encoding);
    EXPECT_EQ(got.markBytes, c.mark);
  }
}

// A cp932 text of Japanese is practically never valid UTF-8: not one line of the real postal
// data file (124,629 lines of addresses and katakana readings) reads as UTF-8.
TEST(BookEncodingTest, NoLineOfTheRealPostalDataLooksLikeUtf8) {
  NORVEN_REQUIRE_REAL_DATA();
  std::ifstream in(test::RealDataFolder() / "data" / "KEN_ALL.CSV", std::ios::binary);
  std::string line;
  size_t lines = 0, utf8 = 0;
  while (std::getline(in, line)) {
    ++lines;
    // Each line is judged as a book of its own, which is harder than judging the file at once,
    // because a short line holds little evidence.
    if (DetectBookEncoding(line, InputEncoding::Auto, true).encoding == BookEncoding::Utf8) ++utf8;
  }
  // Without this check a file with no lines would pass, having no UTF-8 line either.
  EXPECT_GT(lines, 100000u);
  EXPECT_EQ(utf8, 0u);
}

TEST(BookTextTest, Utf8KeepsEveryCharacter) {
  const std::string utf8 =
      "𠮷野家,𡈽,髙橋,﨑,～〜−,\xEE\x80\x80,①,ｱｲｳ,\\~\r\n";  // U+E000 private use
  BookText text(BookEncoding::Utf8);
  const std::string cp932 = text.Decode(utf8);
  EXPECT_EQ(text.UndecodableBytes(), 0u);
  EXPECT_EQ(text.ToUtf8(cp932), utf8);
  // What cp932 holds is plain cp932 for the matching; the rest becomes "?" in a cp932 file.
  EXPECT_EQ(cp932.substr(cp932.find(',') + 1, 1)[0] & 0xF0, 0xF0);
  EXPECT_NE(cp932.find(S("髙橋")), std::string::npos);
  EXPECT_NE(cp932.find(S("ｱｲｳ")), std::string::npos);
  // Three bytes are compared: one for the "?" that replaces 𠮷 and two for 野.
  EXPECT_EQ(text.ToCp932(cp932).substr(0, 3), std::string("?").append(S("野")));
}

// Mac and web exports write 〜 (U+301C) and − (U+2212) where cp932 text has ～ and －: such a field
// is exported as read, compared as the postal data writes it, and written in cp932 as the system
// converter writes it.
TEST(BookTextTest, LookAlikesCompareAsThePostalDataWritesThem) {
  BookText text(BookEncoding::Utf8);
  const std::string field = text.Decode("越中畑６４地割〜越中畑６６地割 1−2 ¥𠮷");
  EXPECT_EQ(text.ToUtf8(field), "越中畑６４地割〜越中畑６６地割 1−2 ¥𠮷");
  EXPECT_EQ(text.ToCp932(field), S("越中畑６４地割～越中畑６６地割 1－2 \\?"));
  // The comparison form is made on a copy, because the field as read is still needed for the
  // export.
  std::string compared = field;
  BookText::CompareAsPostalText(compared);
  // The last two bytes are the code of 𠮷, which stays. Before them 〜, − and ¥ have turned into ～,
  // － and the backslash.
  EXPECT_EQ(compared.substr(0, compared.size() - 2), S("越中畑６４地割～越中畑６６地割 1－2 \\"));
  EXPECT_EQ(text.ToUtf8(compared.substr(compared.size() - 2)), "𠮷");  // the book's own stays
  // A trail byte F9 is no code of the book's; a text without look-alikes is left alone.
  for (std::string plain : {S("飲") + "\xF4\x40", S("東京都") + "\xF9\x40"}) {
    // In the first text the trail byte F9 of 飲 and the lead byte F4 after it stand side by side,
    // so a search that did not step by whole characters could take them for one code.
    const std::string before = plain;
    BookText::CompareAsPostalText(plain);
    EXPECT_EQ(plain, before);
  }
}

TEST(BookTextTest, PiecesGiveTheSameTextAsTheWhole) {
  struct Case {
    BookEncoding encoding;
    std::string bytes;
  };
  const std::string utf8 = "山田 𠮷,100-0001,東京都\r\nｶﾅ,ｱ\xF0\x80\x80!\r\n";  // a malformed sequence too
  std::string utf16le;
  // The units are written low byte first and without a mark. 𠮷 takes two units, so pieces can also
  // cut between the halves of a surrogate pair.
  for (char16_t u : std::u16string(u"山田 𠮷,東京都\r\n")) {
    utf16le += static_cast<char>(u & 0xFF);
    utf16le += static_cast<char>(u >> 8);
  }
  const Case cases[] = {{BookEncoding::Utf8, utf8},
                        {BookEncoding::Cp932, S("山田,東京都ｱｲ\r\n表示")},
                        {BookEncoding::Utf16LE, utf16le}};
  for (const auto& c : cases) {
    BookText whole(c.encoding);
    const std::string expected = whole.Decode(c.bytes);
    // Pieces of one byte cut every multi-byte character at each possible place, so the decoder has
    // to carry an unfinished character over to the next call.
    for (size_t piece = 1; piece <= 5; ++piece) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(c.encoding) << " piece " << piece);
      BookText text(c.encoding);
      std::string got;
      for (size_t i = 0; i < c.bytes.size(); i += piece)
        got += text.Decode(std::string_view(c.bytes).substr(i, piece), i + piece >= c.bytes.size());
      EXPECT_EQ(got, expected);
      // The counts must agree as well, since a malformed sequence met in pieces could be counted
      // twice or not at all.
      EXPECT_EQ(text.UndecodableBytes(), whole.UndecodableBytes());
    }
  }
}

TEST(BookTextTest, UndecodableBytesAreCounted) {
  struct Case {
    const char* name;
    BookEncoding encoding;
    std::string bytes;
    std::string expected;  // cp932
    uint64_t undecodable;
  };
  // Bytes are counted, not question marks: the cut E6 9D gives one "?" but counts 2. A byte that
  // breaks a sequence off is kept when it is readable itself, so E3 81 followed by "!" gives "?!".
  // The UTF-16 rows pass a length because their text contains NUL bytes.
  const Case cases[] = {
      {"cp932 clean", BookEncoding::Cp932, S("東京"), S("東京"), 0},
      {"cp932 bad single bytes", BookEncoding::Cp932, "a\x80\xA0\xFD", "a???", 3},
      {"cp932 lone lead at the end", BookEncoding::Cp932, S("東") + "\x82", S("東") + "?", 1},
      {"cp932 undefined pair", BookEncoding::Cp932, "\x85\x40", "?", 2},
      {"UTF-8 stray continuation", BookEncoding::Utf8, "a\x80" "b", "a?b", 1},
      {"UTF-8 cut at the end", BookEncoding::Utf8, "a\xE6\x9D", "a?", 2},
      {"UTF-8 cut short by ASCII", BookEncoding::Utf8, "\xE3\x81!", "?!", 2},
      {"UTF-8 cp932 bytes", BookEncoding::Utf8, S("東"), "??", 2},
      {"UTF-16 odd last byte", BookEncoding::Utf16LE, std::string("a\0b", 3), "a", 1},
      {"UTF-16 lone surrogate", BookEncoding::Utf16LE, std::string("\x00\xD8" "a\0", 4), "?a", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BookText text(c.encoding);
    EXPECT_EQ(text.Decode(c.bytes), c.expected);
    EXPECT_EQ(text.UndecodableBytes(), c.undecodable);
  }
}

TEST(BookTextTest, UndecodableBytesMessageNamesTheEncoding) {
  EXPECT_EQ(test::U(UndecodableBytesMessage(12, BookEncoding::Utf8)),
            "住所録を UTF-8 として読み込みました。12 バイトは文字として読めなかったため、"
            "「?」に置き換えています。");
  // The byte order is not named: a big-endian book is reported simply as UTF-16.
  EXPECT_EQ(test::U(UndecodableBytesMessage(1, BookEncoding::Utf16BE)),
            "住所録を UTF-16 として読み込みました。1 バイトは文字として読めなかったため、"
            "「?」に置き換えています。");
}

TEST(BookTextTest, CodesRunOutAfterTheUserDefinedArea) {
  // 1,615 different characters that cp932 lacks are kept; the next one becomes "?".
  std::string utf8;
  // Encodes each code point by hand as four UTF-8 bytes, the last three holding six bits each;
  // U+20000 becomes F0 A0 80 80. The loop makes 1616 characters, one more than there are codes.
  for (char32_t c = 0x20000; c < 0x20000 + 1616; ++c) {
    utf8 += static_cast<char>(0xF0 | (c >> 18));
    utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  }
  BookText text(BookEncoding::Utf8);
  const std::string cp932 = text.Decode(utf8);
  // 1615 codes of two bytes and a single "?" make 3231 bytes.
  EXPECT_EQ(cp932.size(), 1615u * 2 + 1);
  EXPECT_EQ(cp932.back(), '?');
  // The one character left without a code counts with all four of its UTF-8 bytes.
  EXPECT_EQ(text.UndecodableBytes(), 4u);
  EXPECT_EQ(text.ToUtf8(cp932), utf8.substr(0, 1615 * 4) + "?");
  // The look-alikes and the variation selectors keep their codes however many characters came
  // before.
  const std::string more = text.Decode("〜−葛\xF3\xA0\x84\x80");
  EXPECT_EQ(text.ToUtf8(more), "〜−葛\xF3\xA0\x84\x80");
}

TEST(BookTextTest, VariationSelectorsHaveFixedCodes) {
  // 葛󠄀飾区 (U+E0100 after 葛) and 邊︀ (U+FE00), after a character that cp932 lacks.
  const std::string utf8 = "𠮷葛\xF3\xA0\x84\x80飾区 邊\xEF\xB8\x80";
  // Each round uses a new BookText, and both must contain the code that VariationSelectorCode
  // computes from the character alone.
  for (int run = 0; run < 2; ++run) {
    BookText text(BookEncoding::Utf8);
    const std::string cp932 = text.Decode(utf8);
    // The 16-bit code stands in the text high byte first, so it is taken apart into two characters
    // for the search.
    const std::string selector(1, static_cast<char>(VariationSelectorCode(0xE0100) >> 8));
    EXPECT_NE(cp932.find(selector + static_cast<char>(VariationSelectorCode(0xE0100) & 0xFF)),
              std::string::npos);
    EXPECT_EQ(text.ToUtf8(cp932), utf8);
    EXPECT_EQ(text.UndecodableBytes(), 0u);
    EXPECT_EQ(test::U(text.ToCp932(cp932)), "?葛?飾区 邊?");  // cp932 has no place for them
  }
  // These are the first and last characters of both selector ranges. U+FE10 and U+E01F0, each one
  // past an end, have no code and give 0.
  for (char32_t c : {char32_t{0xFE00}, char32_t{0xFE0F}, char32_t{0xE0100}, char32_t{0xE01EF}})
    EXPECT_EQ(VariationSelectorOf(VariationSelectorCode(c)), c);
  EXPECT_EQ(VariationSelectorCode(0xFE10), 0);
  EXPECT_EQ(VariationSelectorCode(0xE01F0), 0);
  EXPECT_EQ(VariationSelectorOf(0xF040), 0u);
  // The one-way forms' codes lie above them, the book's own codes below.
  EXPECT_LT(VariationSelectorCode(0xE01EF), 0xF9F4);
}

TEST(BookTextTest, LoadsAUtf8BookAsItsCp932Twin) {
  test::TempDir dir;
  const std::string utf8 = "氏名,郵便番号,住所\r\n\"山田 太郎\",100-0001,東京都千代田区千代田\r\n";
  test::WriteBytes(dir / "u.csv", utf8);
  test::WriteBytes(dir / "s.csv", S(utf8));
  const LoadedBook u = ReadAddressBook(dir / "u.csv", InputEncoding::Auto);
  const LoadedBook s = ReadAddressBook(dir / "s.csv", InputEncoding::Auto);
  EXPECT_EQ(u.text.Encoding(), BookEncoding::Utf8);
  EXPECT_EQ(s.text.Encoding(), BookEncoding::Cp932);
  // Equal lines mean that matching sees no difference between the two files; only the text member
  // still tells which encoding was read.
  EXPECT_EQ(u.lines, s.lines);
  EXPECT_EQ(s.lines, LoadAddressBook(dir / "s.csv"));
  // The book has no mark, so the request for cp932 overrides what detection would find, and its
  // UTF-8 bytes are read as cp932 just as LoadAddressBook reads them.
  const LoadedBook forced = ReadAddressBook(dir / "u.csv", InputEncoding::Cp932);
  EXPECT_EQ(forced.lines, LoadAddressBook(dir / "u.csv"));  // today's mojibake, on request
}

}  // namespace
}  // namespace norven
