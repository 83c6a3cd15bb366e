#include <gtest/gtest.h>

#include "engine/CheckProgram.h"
#include "platform/Sjis.h"
#include "run/DiagnosisRun.h"
#include "run/ResultRow.h"
#include "tests/run/PostalFixture.h"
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

  RunResult Run(const V& lines, bool header) {
    RunCallbacks callbacks;
    callbacks.keepGoing = [this] { return keepGoing_ < 0 || checks_++ < keepGoing_; };
    callbacks.progress = [this](size_t i, size_t n) {
      percents_.push_back(ProgressPercent(static_cast<long long>(i), static_cast<long long>(n)));
    };
    return RunDiagnosis(*program_, owner_, lines, map_, header, callbacks);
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
  const V lines = {
      S("氏名,郵便番号,住所,建物"),
      S("\"山田 太郎\",〒999-0001,甲県乙市丙町1-2,\"ハイツ 101\""),
      S("b,8880001,丁県戊市庚町,"),
      S("c,９９９－０００２,甲県乙市どこか,"),
      S("d,1234567,,"),
  };
  const RunResult result = Run(lines, true);
  ASSERT_EQ(result.end, RunEnd::Completed);
  EXPECT_EQ(result.table,
            (V{TitlePlaceholder(),
               S("\"山田 太郎\",,〒999-0001,甲県乙市丙町1-2,\"ハイツ 101\",,,甲県乙市丙町,ＯＫ！"),
               S("b,,8880001,丁県戊市庚町,,,,丁県戊市己町／丁県戊市庚町,ＯＫ！"),
               S("c,,９９９－０００２,甲県乙市どこか,,,,甲県乙市≪町域名の特定不可≫,"
                 "一部を除きＯＫ！"),
               S("d,,1234567,,,,,？,住所変換エラー！")}));
  EXPECT_EQ(percents_, (std::vector<int>{40, 60, 80, 100}));
  EXPECT_TRUE(sink_.shown.empty());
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
  EXPECT_EQ(Run({S("氏名,郵便番号")}, true).table, V{TitlePlaceholder()});
  EXPECT_EQ(Run({}, false).table, V{TitlePlaceholder()});
  EXPECT_EQ(Run({}, true).table, V{TitlePlaceholder()});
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

}  // namespace
}  // namespace norven
