// The pieces construction is made of: field splitting, line reading, the cp932 form of texts and
// the work file names.
#include <gtest/gtest.h>

#include "platform/CommaFields.h"
#include "platform/LineReader.h"
#include "engine/PrefectureData.h"
#include "platform/StableCp932.h"
#include "platform/CommaText.h"
#include "platform/Cp932.h"
#include "platform/PlatformError.h"
#include "platform/TextFile.h"
#include "tests/support/TestSupport.h"

namespace norven {
namespace {

using test::S;
using test::U;

TEST(CommaFields, SameFieldsAsCommaTextSplitting) {
  const std::string lines[] = {
      "a,,b",
      "a,b,",
      "a, ",
      ",a",
      "a b\tc",
      "\"a,b\",d",
      "\"say \"\"hi\"\"\",x",
      "\"ab\"xy,z",
      "\"ab",
      "",
      "   ",
      ",,,,,,,,",
      std::string("a,\0b", 4),
      "  x  ,  y  ",
      "\"\",\"\"",
      "a\"b,c",
      S("01101,\"060  "
        "\",\"0600000\",\"ﾎｯｶｲﾄﾞｳ\",\"ｻｯﾎﾟﾛｼ\",\"ｲｶﾆ\",\"北海道\",\"札幌市\",\"旭ケ丘\",0,0"),
  };
  CommaFields fields;
  for (const auto& line : lines) {
    fields.Split(line);
    const std::vector<std::string> expected = SplitCommaText(line);
    ASSERT_EQ(fields.size(), expected.size()) << line;
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(fields[i], expected[i]) << line;
    // With a limit, the first fields are the same.
    fields.Split(line, 2);
    for (size_t i = 0; i < std::min<size_t>(2, expected.size()); ++i)
      EXPECT_EQ(fields[i], expected[i]) << line;
  }
}

std::vector<std::string> FileLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  ForEachFileLine(file, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

TEST(LineReader, SameLinesAsTextFileReading) {
  // Files are read in pieces of 128 KiB: put every kind of line break on a piece boundary.
  constexpr size_t kPiece = 128 * 1024;
  auto padded = [](std::string_view tail) {
    std::string text;
    while (text.size() < kPiece - 1) text += "0123456789abcdef\r\n";
    text.resize(kPiece - 1);
    return text + std::string(tail);
  };
  const std::string files[] = {
      padded("\r\nnext\r\n"),
      padded("\rnext"),
      padded("\nnext\n"),
      padded("\r\r\n\n"),
      "a\r\nb\rc\nd",
      "a\r\n",
      "",
      "\r\n",
      "one line without break",
      "\xEF\xBB\xBF"
      "\xE4\xBD\x8F\r\n\xE6\x89\x80",                       // UTF-8 with its mark
      std::string("\xFF\xFE\x4F\x4F\r\0\n\0\x40\x62", 10),  // UTF-16 LE with its mark
  };
  test::TempDir dir;
  for (const auto& bytes : files) {
    test::WriteBytes(dir / "f.txt", bytes);
    EXPECT_EQ(FileLines(dir / "f.txt"), LoadTextFile(dir / "f.txt").lines) << bytes.size();
  }
  EXPECT_THROW(FileLines(dir / "missing.txt"), std::exception);
  EXPECT_THROW(FileLines(dir.path()), std::exception);
}

TEST(StableCp932, AgreesWithTheRoundTrip) {
  const std::string texts[] = {
      S("北海道札幌市"),
      "abc \xB1\xB2",
      "\xED\x40",  // NEC-selected IBM extension: written in its IBM form
      "\xFA\x5C",  // IBM extension
      "\x87\x54",
      "\xFA\x4A",  // Ⅰ: NEC row 13, and its IBM duplicate
      "\x85\x40",  // undefined
      "\x80",
      "\xA0",
      "\xFD",
      "a\x81",
      "\x81\x20",
      S("髙﨑①"),
  };
  std::string scratch;
  for (const auto& text : texts) {
    EXPECT_EQ(IsRoundTripStable(text), RoundTripCp932(text) == text) << U(text);
    EXPECT_EQ(RoundTripped(text, scratch), RoundTripCp932(text)) << U(text);
  }
}

TEST(PrefectureFileName, NamesStayInsideTheFolderAndApart) {
  struct Case {
    std::string name;
    std::string file;
  };
  const Case cases[] = {
      {S("東京都"), "東京都.dat"},
      {"", ".dat"},
      {".", "..dat"},
      {"..", "...dat"},
      {"../x", "..%2Fx.dat"},
      {"a/b", "a%2Fb.dat"},
      {"%2F", "%252F.dat"},
      {"\x01", "%01.dat"},
      {"\x80\xFD", "%80%FD.dat"},
      {"\x85\x40", "%85%40.dat"},  // undefined code
      {"\xED\x40", "%ED%40.dat"},  // a second code of a character: must not share its file
      {"\xFA\x5C", "\xE7\xBA\x8A.dat"},
      {"\xB1", "\xEF\xBD\xB1.dat"},  // ｱ
  };
  for (const auto& c : cases) {
    const std::string file = PrefectureFileName(c.name);
    EXPECT_EQ(file, c.file) << U(c.name);
    EXPECT_EQ(file.find('/'), std::string::npos);
  }
}

TEST(PrefectureGrouper, GroupsInOrderOfFirstAppearanceWithAllTheirLines) {
  struct Written {
    size_t group;
    std::string line;
  };
  std::vector<Written> written;
  PrefectureGrouper grouper("KEN_ALL.CSV", [&](size_t group, std::string_view code,
                                               std::string_view city, std::string_view town) {
    written.push_back(
        {group, std::string(code) + "," + std::string(city) + "," + std::string(town)});
  });
  auto line = [](const char* code, const char* pref) {
    return S(std::string("0,\"0\",\"") + code + "\",\"k\",\"k\",\"k\",\"" + pref +
             "\",\"市\",\"町\",0");
  };
  for (const auto& l : {line("2000002", "甲県"), line("1000001", "乙県"), line("2000001", "甲県"),
                        line("2000010", "甲県"), line("12", "乙県")})
    grouper.AddLine(l);
  const auto& groups = grouper.Groups();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(U(IndexEntryText(groups[0])), "2000001,2000010,甲県");
  EXPECT_EQ(U(IndexEntryText(groups[1])), "1000001,12,乙県");  // ordered by bytes: "12" after
  ASSERT_EQ(written.size(), 5u);
  const size_t groupOf[] = {0, 1, 0, 0, 1};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(written[i].group, groupOf[i]);
  EXPECT_EQ(U(written[0].line), "2000002,市,町");

  // A short line fails with the list index error; the groups keep what came before.
  try {
    grouper.AddLine("1,2,3");
    ADD_FAILURE() << "short line accepted";
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.Kind(), kListIndexError);
    EXPECT_NE(U(e.what()).find("6 行目"), std::string::npos) << U(e.what());
  }
  EXPECT_EQ(grouper.Groups().size(), 2u);
}

}  // namespace
}  // namespace norven
