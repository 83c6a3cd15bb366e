#include <gtest/gtest.h>

#include "addressbook/AddressBook.h"
#include "addressbook/BookReader.h"
#include "engine/CheckProgram.h"
#include "platform/LineReader.h"
#include "engine/Verdict.h"
#include "platform/CommaFields.h"
#include "platform/Sjis.h"
#include "run/DiagnosisRun.h"
#include "run/Export.h"
#include "run/ResultRow.h"
#include "run/RunAdvice.h"
#include "tests/run/ExportReference.h"
#include "tests/run/PostalFixture.h"
#include "tests/support/BookReference.h"
#include "tests/support/TestSupport.h"

namespace norven {
namespace {

using test::S;
using test::U;
using V = std::vector<std::string>;

class DiagnosisRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WritePostalFixture(dir_ / "data");
    program_ = std::make_unique<CheckProgram>(CheckProgram::DataFolder{dir_ / "data"}, sink_);
    ASSERT_FALSE(program_->TerminationRequested());
  }

  RunResult Run(const LineTable& lines, bool header, size_t jobs = 1) {
    RunCallbacks callbacks;
    callbacks.keepGoing = [this] { return keepGoing_ < 0 || checks_++ < keepGoing_; };
    callbacks.progress = [this](size_t i, size_t n) {
      percents_.push_back(ProgressPercent(static_cast<long long>(i), static_cast<long long>(n)));
    };
    return RunDiagnosis(*program_, owner_, lines, map_, header, callbacks, jobs);
  }

  // Records of every verdict, written in awkward ways, over and over.
  static std::string TrickyBook(size_t records) {
    const char* const variants[] = {
        "\"山田 太郎\",〒999-0001,甲県乙市丙町1-2,\"ハイツ 101\"\r\n",
        "b,8880001,丁県戊市庚町,\n",
        "\"c, d\",９９９－０００２,甲県乙市どこか,\r",
        "\r\n\r\n",
        "e,1234567,\"甲県 \"\"乙市\"\"\",\r\n",
        "\"複数\r\n行\",9990001,\"甲県乙市\r\n丙町\",\r\n",
        "a\"b,9990001,甲県乙市丙町\r\nc,d\"e,8880001,x\r\n",
        "f,\t8880001 ,丁県戊市己町,建物\t\r\n",
    };
    std::string book = S("氏名,郵便番号,住所,建物\r\n");
    for (size_t i = 0; i < records; ++i) {
      if (i % 301 == 7) book += std::string(3000, 'x') + ",9990001,y,z\r\n";  // longer than a piece
      book += S(variants[i % std::size(variants)]);
    }
    return book;
  }

  test::TempDir dir_;
  test::RecordingSink sink_;
  std::unique_ptr<CheckProgram> program_;
  OwnerHandle owner_ = &sink_;
  ColumnMap map_ = {1, 0, 2, 3, 4, 0, 0};  // name, postal code, address 1 and 2
  int keepGoing_ = -1;                     // records kept before cancelling; -1: never cancel
  int checks_ = 0;
  std::vector<int> percents_;
};

TEST_F(DiagnosisRunTest, CompletedRunBuildsOneRowPerRecord) {
  const LineTable lines = {
      S("氏名,郵便番号,住所,建物"),
      S("\"山田 太郎\",〒999-0001,甲県乙市丙町1-2,\"ハイツ 101\""),
      S("b,8880001,丁県戊市庚町,"),
      S("c,９９９－０００２,甲県乙市どこか,"),
      S("d,1234567,,"),
  };
  const RunResult result = Run(lines, true);
  ASSERT_EQ(result.end, RunEnd::Completed);
  EXPECT_EQ(result.table,
            LineTable(V{
                TitlePlaceholder(),
                S("\"山田 太郎\",,〒999-0001,甲県乙市丙町1-2,\"ハイツ 101\",,,甲県乙市丙町,ＯＫ！"),
                S("b,,8880001,丁県戊市庚町,,,,丁県戊市己町／丁県戊市庚町,ＯＫ！"),
                S("c,,９９９－０００２,甲県乙市どこか,,,,甲県乙市≪町域名の特定不可≫,"
                  "一部を除きＯＫ！"),
                S("d,,1234567,,,,,？,住所変換エラー！")}));
  EXPECT_EQ(percents_, (std::vector<int>{40, 60, 80, 100}));
  EXPECT_EQ(result.records, 4u);
  EXPECT_EQ(result.verdicts, (std::array<uint64_t, 4>{1, 0, 1, 2}));
  EXPECT_TRUE(sink_.shown.empty());
}

// Records that fail only because their address names no prefecture are counted (strict runs that
// match the prefecture), and when they are most of the records the run advises the setting that
// leaves the prefecture out. The results are the same either way.
TEST_F(DiagnosisRunTest, RecordsLackingOnlyTheirPrefectureAreCounted) {
  map_ = {0, 0, 1, 2, 0, 0, 0};
  struct Case {
    const char* what;
    const char* line;
    bool counted;
  };
  const Case cases[] = {
      {"city and town, no prefecture", "9990001,乙市丙町1-2", true},
      {"with blanks", "9990001,\"乙市 丙町 1\"", true},
      {"the whole address", "9990001,甲県乙市丙町", false},
      {"another prefecture before the city", "9990001,丁県乙市丙町", false},
      {"another town", "9990001,乙市どこか", false},
      {"another city", "8880001,乙市丙町", false},
      {"no address", "9990001,", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult result = Run({S(c.line)}, false);
    ASSERT_EQ(result.end, RunEnd::Completed);
    EXPECT_EQ(result.lackingOnlyThePrefecture, c.counted ? 1u : 0u);
    EXPECT_EQ(AdviceAfter(result), c.counted ? RunAdvice::SkipPrefecture : RunAdvice::None);
  }
  // Most, not some: two of four records are not enough.
  const LineTable half = {S("9990001,乙市丙町"), S("9990001,乙市丙町"), S("9990001,甲県乙市丙町"),
                          S("9990001,甲県乙市丙町")};
  EXPECT_EQ(AdviceAfter(Run(half, false)), RunAdvice::None);
  // Where the prefecture is not matched, or the tolerant match lets it be left out, nothing is.
  program_->SetMatchModeOverride(MatchMode::SkipPrefecture);
  EXPECT_EQ(Run({S("9990001,乙市丙町1-2")}, false).lackingOnlyThePrefecture, 0u);
  program_->SetMatchModeOverride(std::nullopt);
  program_->SetTolerant(true);
  EXPECT_EQ(Run({S("9990001,乙市丙町1-2")}, false).lackingOnlyThePrefecture, 0u);
}

TEST_F(DiagnosisRunTest, WithoutHeaderEveryLineIsARecord) {
  map_ = {0, 0, 1, 2, 0, 0, 0};
  const RunResult result = Run({S("9990001,丁県"), S("9990001,甲県乙市丙町"), "1"}, false);
  ASSERT_EQ(result.end, RunEnd::FormatError);  // the last line has no address column
  EXPECT_EQ(result.lineIndex, 2u);
  EXPECT_TRUE(result.table.empty());
  EXPECT_EQ(percents_, (std::vector<int>{33, 66}));
}

TEST_F(DiagnosisRunTest, NoRecordsGiveTheTitleRowOnly) {
  EXPECT_EQ(Run({S("氏名,郵便番号")}, true).table, LineTable{TitlePlaceholder()});
  EXPECT_EQ(Run({}, false).table, LineTable{TitlePlaceholder()});
  EXPECT_EQ(Run({}, true).table, LineTable{TitlePlaceholder()});
  EXPECT_TRUE(percents_.empty());
}

TEST_F(DiagnosisRunTest, CancelDropsTheCurrentRowAndTheTable) {
  keepGoing_ = 1;
  const RunResult result = Run({"a,9990001,x,", "b,9990001,y,", "c,9990001,z,"}, false);
  EXPECT_EQ(result.end, RunEnd::Cancelled);
  EXPECT_EQ(result.lineIndex, 1u);
  EXPECT_TRUE(result.table.empty());
  EXPECT_EQ(percents_, std::vector<int>{33});
}

TEST_F(DiagnosisRunTest, ExceptionMarkerStopsTheRun) {
  test::WriteBytes(dir_ / "data" / "setup.dat", "");  // a settings file without a line
  const RunResult result = Run({"a,9990001,x,", "b,9990001,y,"}, false);
  EXPECT_EQ(result.end, RunEnd::ExceptionMarker);
  EXPECT_EQ(result.lineIndex, 0u);
  EXPECT_TRUE(result.table.empty());
  ASSERT_EQ(sink_.shown.size(), 1u);
  EXPECT_EQ(sink_.shown[0].owner, owner_);
}

TEST_F(DiagnosisRunTest, AnyNumberOfJobsGivesTheSameTable) {
  const std::filesystem::path book = dir_ / "book.csv";
  test::WriteBytes(book, TrickyBook(5000));
  const LineTable lines = LoadAddressBook(book);
  const RunResult one = Run(lines, true, 1);
  ASSERT_EQ(one.end, RunEnd::Completed);
  ASSERT_GT(one.table.size(), 4000u);
  for (size_t jobs : {2, 3, 8}) {
    percents_.clear();
    const RunResult many = Run(lines, true, jobs);
    EXPECT_EQ(many.end, RunEnd::Completed);
    EXPECT_TRUE(many.table == one.table) << jobs << " jobs";
    EXPECT_EQ(many.verdicts, one.verdicts);
    EXPECT_EQ(percents_.size(), one.table.size() - 1);
    EXPECT_EQ(percents_.back(), 100);
  }

  // A record that stops the run stops it at the same line, with one report at most.
  V changed(lines.begin(), lines.end());
  changed[3000] = "1";
  const LineTable broken(changed);
  test::WriteBytes(dir_ / "data" / "setup.dat", "");  // the first record that converts fails
  for (size_t jobs : {1, 2, 8}) {
    sink_.shown.clear();
    const RunResult stopped = Run(broken, true, jobs);
    EXPECT_EQ(stopped.end, RunEnd::ExceptionMarker) << jobs << " jobs";
    EXPECT_EQ(stopped.lineIndex, 1u);
    EXPECT_EQ(sink_.shown.size(), 1u);
  }
  std::filesystem::remove(dir_ / "data" / "setup.dat");
  for (size_t jobs : {1, 2, 8}) {
    const RunResult stopped = Run(broken, true, jobs);
    EXPECT_EQ(stopped.end, RunEnd::FormatError) << jobs << " jobs";
    EXPECT_EQ(stopped.lineIndex, 3000u);
    EXPECT_TRUE(stopped.table.empty());
  }
}

TEST_F(DiagnosisRunTest, StreamedRunWritesTheExportOfTheTable) {
  const std::filesystem::path book = dir_ / "book.csv";
  test::WriteBytes(book, TrickyBook(3000));
  const RunResult whole = Run(LoadAddressBook(book), true);
  ASSERT_EQ(whole.end, RunEnd::Completed);
  const std::string title = ExportHeaderLine() + "\r\n";
  for (int choice : {1, 6}) {
    const std::string expected = BuildExportText(whole.table, choice).substr(title.size());
    // Pieces from a few bytes (every line longer than a piece) to more than the book.
    for (size_t pieceBytes : {16, 1000, 70000, 1 << 20}) {
      for (size_t jobs : {1, 3}) {
        BookReader reader(book, InputEncoding::Auto, pieceBytes);
        std::string written;
        size_t pieces = 0;
        ExportStream out;
        out.choice = choice;
        out.write = [&](std::string_view piece) {
          written.append(piece);
          ++pieces;
        };
        const RunResult streamed =
            RunDiagnosisStreamed(*program_, owner_, reader, map_, true, out, {}, jobs);
        EXPECT_EQ(streamed.end, RunEnd::Completed);
        EXPECT_TRUE(written == expected)
            << "choice " << choice << ", pieces of " << pieceBytes << ", " << jobs << " jobs";
        EXPECT_EQ(streamed.records, whole.table.size() - 1);
        EXPECT_EQ(streamed.verdicts, whole.verdicts);
        if (pieceBytes == 16 && choice == 1) {
          EXPECT_GT(pieces, 1000u);
        }
      }
    }
  }
}

TEST_F(DiagnosisRunTest, StreamedRunNamesTheRecordLineThatStopsIt) {
  const std::filesystem::path book = dir_ / "book.csv";
  // Record lines: 0 header, 1, 2 (spread over two physical lines), 3 without the address column.
  test::WriteBytes(book, S("h\r\n\r\na,9990001,x,\r\n\"b\r\nc\",9990001,y,\r\n\r\n1\r\nz,9990001,q,\r\n"));
  // Small pieces, and one piece that holds the whole book (its records checked as one batch).
  for (const auto& [jobs, pieceBytes] : {std::pair<size_t, size_t>{1, 8}, {2, 8}, {1, 1 << 20}}) {
    BookReader reader(book, InputEncoding::Auto, pieceBytes);
    ExportStream out;
    std::string written;
    out.write = [&](std::string_view piece) { written.append(piece); };
    const RunResult result = RunDiagnosisStreamed(*program_, owner_, reader, map_, true, out, {}, jobs);
    EXPECT_EQ(result.end, RunEnd::FormatError);
    EXPECT_EQ(result.lineIndex, 3u);
  }
}

// Mac and web exports write 〜 and − where KEN_ALL.CSV has ～ and －: a UTF-8 book of every town that
// holds one gets the verdicts of its cp932 twin, read whole or streamed, and its fields come back
// as written.
TEST(RealDataBookTest, LookAlikesOfAUtf8BookCompareAsThePostalData) {
  NORVEN_REQUIRE_REAL_DATA();
  const std::filesystem::path data = test::RealDataFolder() / "data";
  std::string cp932Book = S("名前,郵便番号,住所\r\n");
  size_t towns = 0;
  CommaFields fields;
  ForEachFileLine(data / "KEN_ALL.CSV", [&](std::string_view line) {
    fields.Split(line);
    const std::string town(fields[8]);
    const std::string utf8Town = U(town);
    if (utf8Town.find("～") == std::string::npos && utf8Town.find("－") == std::string::npos) return;
    cp932Book += "x," + std::string(fields[2]) + "," + std::string(fields[6]) +
                 std::string(fields[7]) + town + "\r\n";
    ++towns;
  });
  EXPECT_GT(towns, 300u);
  const std::string utf8Book = test::JisFormUtf8(cp932Book);
  ASSERT_NE(utf8Book.find("越中畑６４地割〜越中畑６６地割"), std::string::npos);
  test::TempDir dir;
  test::WriteBytes(dir / "cp932.csv", cp932Book);
  test::WriteBytes(dir / "utf8.csv", utf8Book);
  test::RecordingSink sink;
  CheckProgram program(CheckProgram::DataFolder{data}, sink);
  const ColumnMap map = {1, 0, 2, 3, 0, 0, 0};
  const LoadedBook twin = ReadAddressBook(dir / "cp932.csv", InputEncoding::Auto);
  const RunResult expected = RunDiagnosis(program, nullptr, twin.lines, map, true);
  ASSERT_EQ(expected.end, RunEnd::Completed);
  EXPECT_EQ(expected.verdicts[static_cast<size_t>(Verdict::Ok)], towns);

  const LoadedBook book = ReadAddressBook(dir / "utf8.csv", InputEncoding::Auto);
  ASSERT_EQ(book.text.Encoding(), BookEncoding::Utf8);
  const RunResult whole =
      RunDiagnosis(program, nullptr, book.lines, map, true, {}, 2, book.text.Encoding());
  EXPECT_EQ(whole.verdicts, expected.verdicts);

  BookReader reader(dir / "utf8.csv", InputEncoding::Auto, 4096);
  std::string written;
  ExportStream out;
  out.write = [&](std::string_view piece) { written.append(piece); };
  const RunResult streamed = RunDiagnosisStreamed(program, nullptr, reader, map, true, out, {}, 2);
  EXPECT_EQ(streamed.verdicts, expected.verdicts);
  EXPECT_NE(reader.Text().ToUtf8(written).find("越中畑６４地割〜越中畑６６地割,"), std::string::npos);
}

}  // namespace
}  // namespace norven
