/*
 * Checks how an input line and a column map become a result row and the five fields the record
 * check gets. Where quoting matters, the finished row is split again to see that its fields come
 * back whole. The two export forms are built from the same lines and compared with each other. The
 * progress figure, the title placeholder and the reading of a verdict from a finished row are
 * tested here too.
 */
#include <gtest/gtest.h>

#include "addressbook/AddressBook.h"
#include "platform/CommaFields.h"
#include "platform/CommaText.h"
#include "run/ResultRow.h"
#include "tests/support/TestSupport.h"

namespace norven {
namespace {

using test::S;
using test::U;
using V = std::vector<std::string>;

TEST(PrepareRowField, QuotesWhatTheSplittingWouldCut) {
  struct Case {
    std::string field, prepared;
  };
  // A half-width blank, a comma, a quote or a control character gets the field quoted, and a quote
  // inside is doubled: a"b becomes "a""b".
  const Case cases[] = {
      {"", ""},
      {"abc", "abc"},
      {S("山田　太郎"), S("山田　太郎")},  // a full-width blank is an ordinary character
      {S("山田 太郎"), S("\"山田 太郎\"")},
      {"a,b", "\"a,b\""},
      {"a\"b", "\"a\"\"b\""},
      {"\"", "\"\"\"\""},
      {"a\tb", "\"a\tb\""},
      {"\x01", "\"\x01\""},
      {"x\x1F", "\"x\x1F\""},
  };
  for (const auto& c : cases) EXPECT_EQ(PrepareRowField(c.field), c.prepared) << U(c.field);
}

TEST(BuildRow, RowAndRecordFields) {
  std::vector<std::string> scratch;
  // Entries are column numbers counted from 1; 0 leaves the field empty. Here the postal code
  // comes from column 2.
  const ColumnMap map = {0, 0, 2, 3, 0, 0, 0};  // postal code and address 1 only
  const BuiltRow built = BuildRow(S("\"山田 太郎\",〒100-0001,\"甲県 乙市\",x"), map, scratch);
  // Each of the seven fields ends in a comma, so the converted address and the verdict can be
  // appended directly as fields eight and nine.
  EXPECT_EQ(built.row, S(",,〒100-0001,\"甲県 乙市\",,,,"));
  // The check gets the fields raw, unquoted.
  EXPECT_EQ(built.recordFields,
            (std::array<std::string, 5>{S("〒100-0001"), S("甲県 乙市"), "", "", ""}));
}

TEST(BuildRow, FieldsComeBackWholeFromTheRow) {
  const V values = {"a b", "", "1\t2", "say \"hi\"", "x,y", S("全角　空白"), " "};
  std::string line;
  for (const auto& v : values) {
    std::string quoted = "\"";
    // Quotes are doubled as CSV wants: say "hi" goes into the line as "say ""hi""".
    for (char c : v) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    line += quoted + "\",";
  }
  std::vector<std::string> scratch;
  const BuiltRow built = BuildRow(line, {1, 2, 3, 4, 5, 6, 7}, scratch);
  V expected = values;
  expected.push_back(S("甲県乙市丙町"));
  expected.push_back(S("ＯＫ！"));
  EXPECT_EQ(SplitCommaText(built.row + S("甲県乙市丙町,ＯＫ！")), expected);
  EXPECT_EQ(built.recordFields,
            (std::array<std::string, 5>{"1\t2", "say \"hi\"", "x,y", S("全角　空白"), " "}));
}

TEST(BuildRow, ReusedRowIsRebuiltFromScratch) {
  CommaFields fields;
  BuiltRow built;
  // Fills the name and two address fields; if the next call kept one of them, its row or record
  // fields would show it.
  BuildRow("n,1,a,b", {1, 0, 2, 3, 4, 0, 0}, fields, built);
  BuildRow("m,\"2\"\"\"", {0, 0, 2, 0, 0, 0, 0}, fields, built);
  EXPECT_EQ(built.row, ",,\"2\"\"\",,,,,");
  EXPECT_EQ(built.recordFields, (std::array<std::string, 5>{"2\"", "", "", "", ""}));
  EXPECT_THROW(BuildRow("a", {0, 0, 2, 0, 0, 0, 0}, fields, built), RowFormatError);
}

// A 0 is accepted for the other fields but not for the postal code, and an empty line does not
// even have a column 1.
TEST(BuildRow, ColumnBeyondTheLineIsAFormatError) {
  std::vector<std::string> scratch;
  const struct {
    std::string line;
    ColumnMap map;
  } cases[] = {
      {"a,b", {0, 0, 3, 0, 0, 0, 0}},  // postal code column missing
      {"a,b", {0, 0, 1, 0, 0, 0, 5}},  // address 4 column missing
      {"a,b", {4, 0, 1, 0, 0, 0, 0}},  // name column missing
      {"", {0, 0, 1, 0, 0, 0, 0}},     // a line without fields
      {"a,b", {0, 0, 0, 1, 0, 0, 0}},  // no postal code column at all
  };
  for (const auto& c : cases)
    EXPECT_THROW(BuildRow(c.line, c.map, scratch), RowFormatError) << c.line;
}

// A plain line's fields, cut at its commas, hold no comma and no quote: written as they are, they
// give the row the export form gives from its record line; its record fields too.
TEST(BuildRow, PlainFieldsAsTheyAreGiveTheExportRow) {
  const std::string lines[] = {S("山田 太郎,100-0001,東京都 千代田区,,ｽｽﾞｷ ﾊﾅｺ"), " a , b ,c",
                               ",,,,,", "x", S("〒1000001,住所,２")};
  const ColumnMap maps[] = {{1, 0, 2, 3, 4, 5, 0}, {0, 0, 1, 1, 0, 0, 0}};
  for (const std::string& line : lines) {
    for (const ColumnMap& map : maps) {
      CommaFields fields;
      BuiltRow exported, asIs;
      // The export form decides whether the map fits the line, and the as-is form must agree. The
      // line "x" has one field: the first map wants column 2 and throws, the second takes column 1
      // twice and fits.
      const bool fits = [&] {
        try {
          BuildRow(NormaliseCsvLine(line), map, fields, exported, RowForm::Export);
          return true;
        } catch (const RowFormatError&) {
          return false;
        }
      }();
      fields.SplitAtCommas(line);
      if (!fits) {
        EXPECT_THROW(BuildRow(fields, map, asIs, RowForm::ExportAsIs), RowFormatError) << U(line);
        continue;
      }
      BuildRow(fields, map, asIs, RowForm::ExportAsIs);
      EXPECT_EQ(asIs.row, exported.row) << U(line);
      EXPECT_EQ(asIs.recordFields, exported.recordFields) << U(line);
    }
  }
}

// The share counts record i, numbered from 0, as done: (i + 1) * 100 / n, rounded down. Record 1
// of 3 gives 200 / 3 = 66, and 100 is reached only at the last record. An n of 0 gives 0.
TEST(ProgressPercent, FloorOfShare) {
  const struct {
    long long i, n;
    int percent;
  } cases[] = {{0, 3, 33},
               {1, 3, 66},
               {2, 3, 100},
               {1, 5, 40},
               {4, 5, 100},
               {0, 1, 100},
               {0, 0, 0},
               {999998, 1000000, 99},
               {999999, 1000000, 100}};
  for (const auto& c : cases) EXPECT_EQ(ProgressPercent(c.i, c.n), c.percent) << c.i << "/" << c.n;
}

TEST(TitlePlaceholder, NineEmptyFields) { EXPECT_EQ(SplitCommaText(TitlePlaceholder()), V(9, "")); }

}  // namespace
}  // namespace norven

namespace norven {
namespace {

// The verdict's place is counted from the end: the last field with kResultColumns, the one before
// the last with kTolerantResultColumns, where an empty tenth field still counts. So a lone "v" is
// a verdict in the first case and gives "" in the second.
TEST(RowVerdict, NinthFieldWithOrWithoutTheTenth) {
  EXPECT_EQ(RowVerdict("a,,1,,,,,x,v", kResultColumns), "v");
  EXPECT_EQ(RowVerdict("a,,1,,,,,x,v,100-0001", kTolerantResultColumns), "v");
  EXPECT_EQ(RowVerdict("a,,1,,,,,x,v,", kTolerantResultColumns), "v");
  EXPECT_EQ(RowVerdict("v", kResultColumns), "v");
  EXPECT_EQ(RowVerdict("v", kTolerantResultColumns), "");
  EXPECT_EQ(RowVerdict("", kTolerantResultColumns), "");
}

}  // namespace
}  // namespace norven
