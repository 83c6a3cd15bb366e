/*
 * Checks how the text of an address book becomes record lines and how those split into fields. The
 * first tests normalise single lines and whole texts and split the result again, one of them with
 * random CSV. The cutter test then compares lines marked as plain with the record lines of the
 * same text, and the fixture at the end loads real files in several encodings, with odd line
 * breaks, bad bytes and very long lines. Expected texts are cp932, so S converts the Japanese
 * literals and U turns lines back for messages.
 */
#include <gtest/gtest.h>

#include <random>

#include "addressbook/AddressBook.h"
#include "platform/CommaFields.h"
#include "platform/CommaText.h"
#include "platform/PlatformError.h"
#include "tests/support/BookReference.h"
#include "tests/support/TestSupport.h"

namespace norven {
namespace {

using test::S;
using test::U;
using V = std::vector<std::string>;

struct LineCase {
  std::string line;        // physical line of the file (cp932)
  std::string recordLine;  // what NormaliseCsvLine makes of it
  V fields;                // comma-text splitting of the record line
};

void ExpectLineCases(const std::vector<LineCase>& cases) {
  for (const auto& c : cases) {
    const std::string record = NormaliseCsvLine(c.line);
    EXPECT_EQ(record, c.recordLine) << "line: " << U(c.line);
    // The actual record line is split, not the expected one, so this checks both steps in
    // sequence.
    EXPECT_EQ(SplitCommaText(record), c.fields) << "line: " << U(c.line);
  }
}

// A field with a blank gains quotes and one that needs none loses them. An unquoted tab stays in
// the record line but divides the field on splitting, so a, tab, b, comma, d gives three fields;
// full-width blanks do neither.
TEST(NormaliseCsvLine, BlanksAndQuotes) {
  ExpectLineCases({
      {S("山田 太郎,123-4567,東京都 千代田区"),
       S("\"山田 太郎\",123-4567,\"東京都 千代田区\""),
       {S("山田 太郎"), "123-4567", S("東京都 千代田区")}},
      {" a , b ", "\" a \",\" b \"", {" a ", " b "}},
      {"a, ,b", "a,\" \",b", {"a", " ", "b"}},
      {"\"a,b\",d", "\"a,b\",d", {"a,b", "d"}},
      {"\"say \"\"hi\"\"\",x", "\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
      {"\"x\"\"y\",z", "x\"y,z", {"x\"y", "z"}},
      {"x\"\"y,z", "x\"y,z", {"x\"y", "z"}},
      {"a,b,", "a,b,", {"a", "b", ""}},
      {",a", ",a", {"", "a"}},
      {"   ", "\"   \"", {"   "}},
      {"a\tb,d", "a\tb,d", {"a", "b", "d"}},
      {S("　全角　,x"), S("　全角　,x"), {S("　全角　"), "x"}},
      {"\"ab\"xy,z w", "ab,xy,\"z w\"", {"ab", "xy", "z w"}},
      {"a b,", "\"a b\",", {"a b", ""}},
  });
}

// A quoted empty field shrinks to nothing between its commas. When it is the whole line its quotes
// stay, as the record line would otherwise be empty.
TEST(NormaliseCsvLine, QuotedFieldsReadAsCsv) {
  ExpectLineCases({
      {"a,\"\",b", "a,,b", {"a", "", "b"}},
      {"\"a\",\"\",\"c d\",\"e\"", "a,,\"c d\",e", {"a", "", "c d", "e"}},
      {"\"\"", "\"\"", {""}},
      {"\"\",x", ",x", {"", "x"}},
      {"\"\"\"x\"\"\"", "\"\"\"x\"\"\"", {"\"x\""}},
      {"\"\"\"x\"\"\",y z", "\"\"\"x\"\"\",\"y z\"", {"\"x\"", "y z"}},
      {"\"\"\"\",a", "\"\"\"\",a", {"\"", "a"}},
  });
}

TEST(NormaliseCsvLine, ControlCharactersInQuotedFieldsStayInTheirField) {
  ExpectLineCases({
      {"\"a\tb\",x y", "\"a\tb\",\"x y\"", {"a\tb", "x y"}},
      {"\"a\tb\",\"\"", "\"a\tb\",", {"a\tb", ""}},
      {"\"a\"\"b\tc\",d e", "\"a\"\"b\tc\",\"d e\"", {"a\"b\tc", "d e"}},
      {"\"a\x01z\",\"\"", "\"a\x01z\",", {"a\x01z", ""}},
      {"\"a\tb\",c", "\"a\tb\",c", {"a\tb", "c"}},
      // An unquoted tab still divides its field.
      {"a\tb,x y", "a,b,\"x y\"", {"a", "b", "x y"}},
  });
}

// Any line a CSV writer makes (a field quoted when it holds a quote, a comma or a tab, and
// sometimes anyway) gives its fields back one for one.
TEST(NormaliseCsvLine, WellFormedCsvComesBackFieldByField) {
  // The seed is fixed and the generator's sequence is set by the standard, so each run tries the
  // same lines and a failure can be repeated.
  std::mt19937 random(7);
  const std::string alphabet[] = {"a", " ", "\"", ",", "\t", S("全")};
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 3000; ++round) {
    V fields(static_cast<size_t>(1 + pick(5)));
    std::string line;
    for (size_t f = 0; f < fields.size(); ++f) {
      for (int c = pick(6); c > 0; --c) fields[f] += alphabet[pick(6)];
      // Quotes are compulsory for a quote, comma or tab but not for a blank, so blanks occur both
      // quoted and bare. About a third of the other fields are quoted anyway.
      const bool quote = fields[f].find_first_of("\",\t") != std::string::npos || pick(3) == 0;
      std::string written = fields[f];
      if (quote) {
        written.clear();
        for (char c : fields[f]) written += c == '"' ? std::string("\"\"") : std::string(1, c);
        written = "\"" + written + "\"";
      }
      line += (f > 0 ? "," : "") + written;
    }
    // This happens only for a single empty field written without quotes; a line with no characters
    // is not asked to give it back.
    if (line.empty()) continue;
    EXPECT_EQ(SplitCommaText(NormaliseCsvLine(line)), fields) << "line: " << U(line);
  }
}

// A quote opens even in the middle of a field: the one in a"b keeps the text open over two line
// breaks until the one in f"g closes it. An unclosed quote runs to the end of the text, and the
// joined line still ends in CRLF.
TEST(NormaliseCsvText, JoinsQuotedLineBreaksAndDropsEmptyLines) {
  struct Case {
    std::string text, normalised;
  };
  const Case cases[] = {
      {"\"multi\r\nline\",x\r\n", "\"multiline\",x\r\n"},
      {"a\"b,x\r\nd,e\r\nf\"g,h\r\n", "a\"b,xd,ef\"g,h\r\n"},
      {"\r\n\r\na\r\n\r\nb c\r\n\r\n", "a\r\n\"b c\"\r\n"},
      {"\r\n\r\n\r\n", ""},
      {"", ""},
      {"\"open\r\nto the end\r\n", "\"opento the end\"\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormaliseCsvText(c.text), c.normalised) << c.text;
  // The quotes here stand inside fields, so splitting takes them as ordinary characters.
  EXPECT_EQ(SplitCommaText("a\"b,xd,ef\"g,h"), (V{"a\"b", "xd", "ef\"g", "h"}));
}

// A line handed over as plain gives, cut at its commas, the fields its record line gives; any
// other line is handed over as its record line. Every byte that matters is tried at every position
// around an eight-byte block edge.
TEST(RecordLineCutter, PlainLinesGiveTheFieldsOfTheirRecordLines) {
  // The NUL entry is built by count, since a literal would end at the NUL and give an empty
  // string.
  const std::string specials[] = {" ", ",", "\"", "\"\"", "\t", std::string(1, '\x01'), "\x1f",
                                  std::string(1, '\0'), "\x20\x20", "!", "\x7f", "\x81\x40",
                                  "\xff", ", ,"};
  for (const char* lineBreak : {"\r\n", "\n", "\r", "\r\n\r\n"}) {
    std::string text;
    for (const std::string& special : specials)
      for (size_t at = 0; at <= 19; ++at)
        for (const char* rest : {"", "b c,d", ",\"q r\",s"})
          text += std::string(at, 'a') + special + rest + lineBreak;
    // The tail adds a quoted line break, a line of blanks and commas, and a last quote that
    // nothing closes, with no break at the end of the text.
    text += "x,\"joined\r\nline\",y\n, ,\n\"open\r\nquote" + std::string(lineBreak) + "no break";

    std::vector<std::string> recordLines;
    RecordLineCutter().Cut(text, [&](std::string_view line) { recordLines.emplace_back(line); });
    size_t k = 0, plainLines = 0;
    CommaFields want, got;
    RecordLineCutter().CutMarkingPlain(text, [&](std::string_view line, bool plain) {
      // k pairs each line with the record line of the first pass. A failed ASSERT leaves only this
      // lambda, so it guards the index while the cutting goes on.
      ASSERT_LT(k, recordLines.size());
      const std::string& record = recordLines[k++];
      if (!plain) {
        EXPECT_EQ(line, record);
        return;
      }
      ++plainLines;
      want.Split(record);
      got.SplitAtCommas(line);
      ASSERT_EQ(got.size(), want.size()) << testing::PrintToString(std::string(line));
      for (size_t f = 0; f < want.size(); ++f)
        EXPECT_EQ(got[f], want[f]) << testing::PrintToString(std::string(line));
    });
    // Equal counts show that no line was dropped at the end, and the next check keeps the test
    // from passing with hardly any line marked as plain.
    EXPECT_EQ(k, recordLines.size()) << testing::PrintToString(std::string(lineBreak));
    EXPECT_GT(plainLines, 100u);
  }
}

class LoadAddressBookTest : public ::testing::Test {
 protected:
  // Writes the bytes under one fixed name and returns the loaded lines as plain strings, so a test
  // can load several books in turn and compare them with a list.
  V Load(std::string_view bytes) {
    const auto path = dir_ / "book.csv";
    test::WriteBytes(path, bytes);
    const LineTable lines = LoadAddressBook(path);
    return V(lines.begin(), lines.end());
  }
  test::TempDir dir_;
};

// Writes the byte order mark and then each 16-bit unit, high byte first when bigEndian is set.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t u : text) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  }
  return out;
}

TEST_F(LoadAddressBookTest, EncodingsByByteOrderMark) {
  const V expected = {S("氏名,郵便番号"), S("\"山田 太郎\",〒100-0001")};
  EXPECT_EQ(Load(S("氏名,郵便番号\r\n山田 太郎,〒100-0001\r\n")), expected);
  EXPECT_EQ(Load("\xEF\xBB\xBF"
                 "氏名,郵便番号\r\n山田 太郎,〒100-0001\r\n"),
            expected);
  EXPECT_EQ(Load(Utf16(u"氏名,郵便番号\r\n山田 太郎,〒100-0001\r\n", false)), expected);
  EXPECT_EQ(Load(Utf16(u"氏名,郵便番号\r\n山田 太郎,〒100-0001\r\n", true)), expected);
  // A mark in the middle of a cp932 file is no mark; a character cp932 lacks becomes "?".
  EXPECT_EQ(Load("\xEF\xBB\xBF"
                 "a\xF0\x9F\x98\x80,b\n"),
            V{"a?,b"});
}

TEST_F(LoadAddressBookTest, LineBreaksOfEveryKind) {
  EXPECT_EQ(Load("a,1\rb,2\nc,3\r\nd,4"), (V{"a,1", "b,2", "c,3", "d,4"}));
  EXPECT_EQ(Load("\"x\ry\",1\n\n\"p\nq\",2\r\n"), (V{"\"xy\",1", "\"pq\",2"}));
  EXPECT_EQ(Load("\r\n\n\r"), V{});
  EXPECT_EQ(Load(""), V{});
}

TEST_F(LoadAddressBookTest, MalformedBytesDoNotBreakReading) {
  // Invalid cp932 (stray trail and lead bytes, a lead byte at the very end) becomes "?".
  EXPECT_EQ(Load("a\x80,b\xFF\r\nc,\x81"), (V{"a?,b?", "c,?"}));
  // A NUL byte ends the fields of its line but not the line.
  const V withNul = Load(std::string("a,b\0c d,e\r\nf,g\r\n", 16));
  // The explicit length of 16 above carries the bytes after the NUL into the string; a plain
  // literal would stop there.
  ASSERT_EQ(withNul.size(), 2u);
  EXPECT_EQ(SplitCommaText(withNul[0]), (V{"a", "b"}));
  EXPECT_EQ(withNul[1], "f,g");
  // UTF-16 with an odd byte count: the lone last byte is ignored.
  EXPECT_EQ(Load(Utf16(u"a,b", false) + "x"), V{"a,b"});
}

TEST_F(LoadAddressBookTest, HugeLinesAreReadWhole) {
  // 3 << 20 is 3 MiB. The quote opens before the first run and closes after the second, so the
  // line break between them vanishes and they form one field.
  const std::string big(3 << 20, 'x');
  const V lines = Load("\"" + big + " y\r\n" + big + "\",z\r\n" + big + "\r\n");
  ASSERT_EQ(lines.size(), 2u);
  const V fields = SplitCommaText(lines[0]);
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0], big + " y" + big);
  EXPECT_EQ(fields[1], "z");
  EXPECT_EQ(lines[1], big);
}

TEST_F(LoadAddressBookTest, UnreadableFileFails) {
  EXPECT_THROW(LoadAddressBook(dir_ / "missing.csv"), PlatformError);
  EXPECT_THROW(LoadAddressBook(dir_.path()), PlatformError);
}

}  // namespace
}  // namespace norven
