#include <gtest/gtest.h>

#include "platform/CommaFields.h"
#include "platform/PlatformError.h"
#include "run/Export.h"
#include "run/ExportWriter.h"
#include "tests/run/ExportReference.h"
#ifndef _WIN32
#include "tests/support/FileSizeLimit.h"
#endif
#include "tests/support/TestSupport.h"

namespace norven {
namespace {

using test::S;
using test::U;
using V = std::vector<std::string>;

TEST(ExportChoice, ItemsAndVerdicts) {
  EXPECT_EQ(ExportChoiceItems(),
            (V{S("［未選択］"), S("１．すべて"), S("２．「住所変換エラー！」"),
               S("３．「住所アンマッチ！」"), S("４．「一部を除きＯＫ！」"), S("５．「ＯＫ！」"),
               S("６．上記 ２・３"), S("７．上記 ２・３・４")}));

  const std::string error = S("住所変換エラー！"), unmatched = S("住所アンマッチ！"),
                    partly = S("一部を除きＯＫ！"), ok = S("ＯＫ！");
  // Which of error, unmatched, partly, ok, "" each choice takes; any number outside 1-6 acts as 7.
  const struct {
    int choice;
    std::array<bool, 5> takes;
  } cases[] = {
      {1, {true, true, true, true, true}},     {2, {true, false, false, false, false}},
      {3, {false, true, false, false, false}}, {4, {false, false, true, false, false}},
      {5, {false, false, false, true, false}}, {6, {true, true, false, false, false}},
      {7, {true, true, true, false, false}},   {0, {true, true, true, false, false}},
      {8, {true, true, true, false, false}},
  };
  for (const auto& c : cases) {
    const std::array<std::string, 5> verdicts = {error, unmatched, partly, ok, ""};
    for (size_t v = 0; v < verdicts.size(); ++v)
      EXPECT_EQ(ExportChoiceTakes(c.choice, verdicts[v]), c.takes[v])
          << "choice " << c.choice << " verdict " << U(verdicts[v]);
  }
  EXPECT_FALSE(ExportChoiceTakes(5, S("ＯＫ！ ")));  // compared whole
}

TEST(ExportHeaderLine, NineTitles) {
  EXPECT_EQ(ExportHeaderLine(),
            S("氏名,氏名（２）,郵便番号,住所,住所（２),住所（３）,住所（４）,変換後住所,診断結果"));
}

TEST(ExportHeaderLine, TenthTitleWithTheTolerantSetting) {
  EXPECT_EQ(ExportHeaderLine(kTolerantResultColumns),
            S("氏名,氏名（２）,郵便番号,住所,住所（２),住所（３）,住所（４）,変換後住所,診断結果,"
              "推定郵便番号"));
  EXPECT_EQ(ResultColumnTitles(kResultColumns).size(), 9u);
}

TEST(QuoteExportLine, TenColumnsKeepTheSuggestedCodes) {
  struct Case {
    std::string row, line;
  };
  const Case cases[] = {
      {S(",,1,甲県,,,,甲県乙市,住所アンマッチ！,100-0001／100-0002"),
       S(",,1,甲県,,,,甲県乙市,住所アンマッチ！,100-0001／100-0002")},
      {S(",,1,,,,,甲県乙市,ＯＫ！,"), S(",,1,,,,,甲県乙市,ＯＫ！,")},
      {"\"a b\",,1,,,,,c,d,e", "a b,,1,,,,,c,d,e"},
      {"1,2,3,4,5,6,7,8,9,10,11", "1,2,3,4,5,6,7,8,9,10"},
      {"1,2,3,4,5,6,7,8,9", "1,2,3,4,5,6,7,8,9"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(QuoteExportLine(c.row, kTolerantResultColumns), c.line) << U(c.row);
  // The verdict is still the ninth field when choosing rows.
  const V table = {",,,,,,,,,", S("a,,1,,,,,x,住所アンマッチ！,100-0001"), S("b,,1,,,,,x,ＯＫ！,")};
  EXPECT_EQ(BuildExportLines(LineTable(table), 3, kTolerantResultColumns),
            (V{ExportHeaderLine(kTolerantResultColumns), table[1]}));
  EXPECT_EQ(BuildExportLines(LineTable(table), 5, kTolerantResultColumns),
            (V{ExportHeaderLine(kTolerantResultColumns), table[2]}));
  EXPECT_EQ(BuildExportText(LineTable(table), 3, kTolerantResultColumns),
            ExportHeaderLine(kTolerantResultColumns) + "\r\n" + table[1] + "\r\n");
}

TEST(QuoteExportLine, QuotesCommasAndQuotesOnly) {
  struct Case {
    std::string row, line;
  };
  const Case cases[] = {
      {S(",,100-0001,甲県,,,,甲県乙市,ＯＫ！"), S(",,100-0001,甲県,,,,甲県乙市,ＯＫ！")},
      {"\"a b\",,1,\"x,y\",,,,c,d", "a b,,1,\"x,y\",,,,c,d"},
      {"\"say \"\"hi\"\"\",,1,,,,,c,d", "\"say \"\"hi\"\"\",,1,,,,,c,d"},
      {"\"a\tb\",,1,,,,,c,d", "a\tb,,1,,,,,c,d"},
      {"1,2,3,4,5,6,7,8,9,10,11", "1,2,3,4,5,6,7,8,9"},
      {"1,2,3,4,5,6,7,8,\"9\",10", "1,2,3,4,5,6,7,8,9"},
      {"1,2,3,4,5,6,7,8,9,\"x y\"", "1,2,3,4,5,6,7,8,9"},
      {"1,2,3,4,5,6,7,8, 9 ,10", "1,2,3,4,5,6,7,8,9"},
      {"a,b", "a,b"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(QuoteExportLine(c.row), c.line) << U(c.row);
}

// The export line as the plain form gives it: the row split as comma text, its first columns
// fields written as the export writes them, when the choice takes the ninth.
bool PlainExportLine(std::string& out, std::string_view row, int choice, size_t columns) {
  CommaFields fields;
  fields.Split(row, columns);
  if (!ExportChoiceTakes(choice, std::string(fields.size() >= 9 ? fields[8] : "")))
    return false;
  for (size_t j = 0; j < std::min(fields.size(), columns); ++j) {
    if (j > 0) out += ',';
    AppendExportField(out, fields[j]);
  }
  return true;
}

// A row without blanks and quotes is cut at its commas alone: the line is the plain form's,
// with a blank or a quote put in at any place or none, for every choice and both column counts.
TEST(AppendExportLine, GivesThePlainFormsLine) {
  const std::string rows[] = {
      S(",,100-0001,甲県,,,,甲県乙市,ＯＫ！"),
      S("a,,1,b,,,,c,住所アンマッチ！,100-0001／100-0002"),
      S("\"a b\",,1,\"x,y\",,,,c,住所変換エラー！"),
      S("1,2,3,4,5,6,7,8,一部を除きＯＫ！,10,11"),
      S("1,2,3,4,5,6,7,8,\"ＯＫ！\",10"),
      "1,2,3,4,5,6,7,8",
      "a,b",
      "",
  };
  for (const std::string& base : rows) {
    for (size_t at = 0; at <= base.size(); ++at) {
      for (const char* put : {"", " ", "\"\""}) {
        const std::string row = base.substr(0, at) + put + base.substr(at);
        for (size_t columns : {kResultColumns, kTolerantResultColumns}) {
          for (int choice = 1; choice <= 7; ++choice) {
            std::string line, plain;
            CommaFields fields;
            EXPECT_EQ(AppendExportLine(line, row, choice, fields, columns),
                      PlainExportLine(plain, row, choice, columns))
                << U(row);
            EXPECT_EQ(line, plain) << U(row);
          }
        }
      }
    }
  }
}

// A streamed run writes the export line from the record's fields in their export form and the
// outcome; it must be the line the result row (prepared fields + outcome) gives.
TEST(AppendRecordExportLine, GivesTheLineOfTheResultRow) {
  std::vector<std::string> lines = {
      S("山田 太郎,100-0001,東京都千代田区千代田1-1,\"ビル 2F\",x"),
      S("\"a,b\",\"say \"\"hi\"\"\",\" lead\",trail ,\"\""),
      "a\"b,c\"\"d,\"e\"f,\"unclosed",
      std::string("p,\x01q\x1fr,\t,s\0t,u", 14),
      " \t a , b ,, , \"\"\"\"\" ,",
      ",,,,,,",
      "x",
  };
  // Lines from a small alphabet of the bytes that matter, the same every run.
  uint32_t seed = 12345;
  const std::string alphabet = std::string("ab ,\"\t\x01", 7) + S("ア");
  for (int k = 0; k < 300; ++k) {
    std::string line;
    for (int len = 0; len < 14; ++len) {
      seed = seed * 1103515245 + 12345;
      line += alphabet[(seed >> 16) % alphabet.size()];
    }
    lines.push_back(line);
  }
  const std::vector<std::string> outcomes = {
      S("甲県乙市丙町,ＯＫ！"),
      S("？,住所変換エラー！"),
      S("甲県乙市,住所アンマッチ！,100-0001 100-0002"),
      S("甲県乙市,一部を除きＯＫ！,"),
      S("a b,\"ＯＫ！\",\"c\"\"d\",e"),
      S("x,y,z,w"),
      S("a b,ＯＫ！,"),
      S("a b,ＯＫ！,x,"),
      S("例外発生！"),
      ",",
      "",
  };
  const ColumnMap maps[] = {{1, 2, 3, 4, 5, 6, 0}, {0, 0, 1, 1, 0, 0, 2}, {3, 0, 2, 1, 0, 0, 0}};
  for (const std::string& line : lines) {
    for (const ColumnMap& map : maps) {
      CommaFields fields;
      BuiltRow result, exported;
      try {
        BuildRow(line, map, fields, result);
      } catch (const RowFormatError&) {
        EXPECT_THROW(BuildRow(line, map, fields, exported, RowForm::Export), RowFormatError);
        continue;
      }
      BuildRow(line, map, fields, exported, RowForm::Export);
      for (const std::string& outcome : outcomes) {
        for (size_t columns : {kResultColumns, kTolerantResultColumns}) {
          for (int choice = 1; choice <= 7; ++choice) {
            std::string want, got;
            const bool took = PlainExportLine(want, result.row + outcome, choice, columns);
            EXPECT_EQ(AppendRecordExportLine(got, exported.row, outcome, choice, fields, columns),
                      took)
                << U(line) << " / " << U(outcome);
            EXPECT_EQ(got, want) << U(line) << " / " << U(outcome);
          }
        }
      }
    }
  }
}

class ExportLinesTest : public ::testing::Test {
 protected:
  // Result rows as the run builds them: empty unchosen columns, a name with a blank.
  const LineTable table_ = {
      ",,,,,,,,",
      S("\"山田 太郎\",,1234567,,,,,？,住所変換エラー！"),
      S("b,,9990001,丁県,,,,甲県乙市丙町,住所アンマッチ！"),
      S("c,,9990002,甲県乙市,,,,甲県乙市≪町域名の特定不可≫,一部を除きＯＫ！"),
      S("d,,9990001,甲県乙市丙町,,,,甲県乙市丙町,ＯＫ！"),
  };
  const V lines_ = {
      S("山田 太郎,,1234567,,,,,？,住所変換エラー！"),
      S("b,,9990001,丁県,,,,甲県乙市丙町,住所アンマッチ！"),
      S("c,,9990002,甲県乙市,,,,甲県乙市≪町域名の特定不可≫,一部を除きＯＫ！"),
      S("d,,9990001,甲県乙市丙町,,,,甲県乙市丙町,ＯＫ！"),
  };
};

TEST_F(ExportLinesTest, EveryChoiceTakesItsRowsAndKeepsEmptyFieldsEmpty) {
  const struct {
    int choice;
    std::vector<size_t> rows;  // indexes into lines_
  } cases[] = {{1, {0, 1, 2, 3}}, {2, {0}},    {3, {1}},       {4, {2}},
               {5, {3}},          {6, {0, 1}}, {7, {0, 1, 2}}, {0, {0, 1, 2}}};
  for (const auto& c : cases) {
    V expected = {ExportHeaderLine()};
    for (size_t r : c.rows) expected.push_back(lines_[r]);
    EXPECT_EQ(BuildExportLines(table_, c.choice), expected) << "choice " << c.choice;
  }
}

TEST_F(ExportLinesTest, TextIsTheLinesWithCrLf) {
  std::string expected;
  for (const auto& line : BuildExportLines(table_, 7)) expected += line + "\r\n";
  EXPECT_EQ(BuildExportText(table_, 7), expected);
  EXPECT_EQ(BuildExportText({",,,,,,,,"}, 5), ExportHeaderLine() + "\r\n");
}

TEST(ExportFileName, NumberedFromTwo) {
  EXPECT_EQ(ExportFileName(1), "ノルヴェンエクスポートファイル.csv");
  EXPECT_EQ(ExportFileName(2), "ノルヴェンエクスポートファイル(2).csv");
  EXPECT_EQ(ExportFileName(13), "ノルヴェンエクスポートファイル(13).csv");
}

// The results window's export: a new file in the folder under the first free export name,
// written by the export writer.
std::filesystem::path Export(const std::filesystem::path& folder, const std::string& rows,
                             const BookText& book = BookText()) {
  const std::unique_ptr<ExportFile> file = ExportFile::OpenInFolder(folder);
  ExportWriter writer(*file, book, {});
  writer.Write(rows);
  writer.Finish();
  return file->Path();
}

class ExportFileTest : public ::testing::Test {
 protected:
  std::filesystem::path Name(int n) { return desktop_ / ExportFileName(n); }
  test::TempDir desktop_;
  const std::string rows_ = S("山田 太郎,,1,,,,,？,住所変換エラー！\r\n");
};

TEST_F(ExportFileTest, Cp932WithCrLfAndNoMark) {
  EXPECT_EQ(Export(desktop_.path(), rows_), Name(1));
  EXPECT_EQ(test::ReadBytes(Name(1)), ExportHeaderLine() + "\r\n" + rows_);
}

// A UTF-8 book's export is UTF-8 with a mark, title included, its own characters as read.
TEST_F(ExportFileTest, Utf8BookGivesUtf8WithAMark) {
  BookText book(BookEncoding::Utf8);
  const std::string rows = book.Decode("𠮷田,,1,,,,,？,住所変換エラー！\r\n");
  Export(desktop_.path(), rows, book);
  EXPECT_EQ(test::ReadBytes(Name(1)), "\xEF\xBB\xBF" + U(ExportHeaderLine()) +
                                          "\r\n𠮷田,,1,,,,,？,住所変換エラー！\r\n");
}

TEST_F(ExportFileTest, TakesTheFirstFreeNumber) {
  EXPECT_EQ(Export(desktop_.path(), rows_), Name(1));
  EXPECT_EQ(Export(desktop_.path(), rows_), Name(2));
  EXPECT_EQ(Export(desktop_.path(), rows_), Name(3));
  std::filesystem::remove(Name(2));
  EXPECT_EQ(Export(desktop_.path(), rows_), Name(2));
}

TEST_F(ExportFileTest, NeverReplacesAFileAFolderOrALink) {
  test::WriteBytes(Name(1), "earlier export");
  std::filesystem::create_directory(Name(2));
#ifdef _WIN32
  test::WriteBytes(Name(3), "");  // links are for administrators there
#else
  std::filesystem::create_symlink(desktop_ / "nowhere.csv", Name(3));  // dangling
#endif
  EXPECT_EQ(Export(desktop_.path(), rows_), Name(4));
  EXPECT_EQ(test::ReadBytes(Name(1)), "earlier export");
  EXPECT_TRUE(std::filesystem::is_directory(Name(2)));
  EXPECT_FALSE(std::filesystem::exists(desktop_ / "nowhere.csv"));
}

// The name is given when the file is complete: one taken meanwhile moves the export to the next.
TEST_F(ExportFileTest, NameTakenMeanwhileMovesToTheNext) {
  const std::unique_ptr<ExportFile> file = ExportFile::OpenInFolder(desktop_.path());
  const BookText book;
  ExportWriter writer(*file, book, {});
  writer.Write(rows_);
  EXPECT_FALSE(std::filesystem::exists(Name(1)));
  test::WriteBytes(Name(1), "another export");
  writer.Finish();
  EXPECT_EQ(file->Path(), Name(2));
  EXPECT_EQ(test::ReadBytes(Name(1)), "another export");
  EXPECT_EQ(test::ReadBytes(Name(2)), ExportHeaderLine() + "\r\n" + rows_);
}

TEST_F(ExportFileTest, FolderThatCannotTakeFilesFails) {
  EXPECT_THROW(Export(desktop_ / "no such folder", rows_), ExportWriteError);
  test::WriteBytes(desktop_ / "plain file", "");
  EXPECT_THROW(Export(desktop_ / "plain file", rows_), ExportWriteError);
}

#ifndef _WIN32
TEST_F(ExportFileTest, FailedWriteLeavesNoPartialFile) {
  {
    const test::FileSizeLimit limit(16);
    EXPECT_THROW(Export(desktop_.path(), rows_), ExportWriteError);
  }
  EXPECT_FALSE(std::filesystem::exists(Name(1)));
  EXPECT_TRUE(std::filesystem::is_empty(desktop_.path()));
}
#endif

// The title goes out with the first lines or at the end: a run that stops before writes nothing.
TEST(ExportWriterTest, TitleWithTheFirstLinesOrAtTheEnd) {
  struct Recording : ExportTarget {
    void Write(std::string_view bytes) override { written.append(bytes); }
    void Commit() override { committed = true; }
    std::string written;
    bool committed = false;
  };
  const BookText book;
  for (TitleLine title : {TitleLine::Include, TitleLine::Omit, TitleLine::Only}) {
    ExportForm form;
    form.columns = kTolerantResultColumns;
    form.title = title;
    Recording target;
    {
      ExportWriter writer(target, book, form);
    }
    EXPECT_EQ(target.written, "");  // never finished
    ExportWriter writer(target, book, form);
    writer.Finish();
    const std::string expected =
        title == TitleLine::Omit ? "" : ExportHeaderLine(kTolerantResultColumns) + "\r\n";
    EXPECT_EQ(target.written, expected);
    EXPECT_TRUE(target.committed);
  }
}

}  // namespace
}  // namespace norven
