// The session's advice after a run: the setting that would help most records, found by trying a
// sample of them; the run's results and the engine's settings stay as they were.
#include <gtest/gtest.h>

#include "run/DiagnosisSession.h"
#include "run/RunAdvice.h"
#include "tests/support/TestSupport.h"

namespace norven {
namespace {

using test::S;

class DiagnosisSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_ / "data");
    test::WriteBytes(dir_ / "data" / "KEN_ALL.CSV",
                     S("04203,\"985  \",\"9850001\",\"ﾐﾔｷﾞｹﾝ\",\"ｼｵｶﾞﾏｼ\",\"ｼﾝﾊﾏﾁｮｳ\",\"宮城県\","
                       "\"塩竈市\",\"新浜町\",0,0,0,0,0,0\r\n"
                       "04203,\"985  \",\"9850002\",\"ﾐﾔｷﾞｹﾝ\",\"ｼｵｶﾞﾏｼ\",\"ｶｲｶﾞﾝﾄﾞｵﾘ\",\"宮城県\","
                       "\"塩竈市\",\"海岸通\",0,0,0,0,0,0\r\n"));
    session_ = std::make_unique<DiagnosisSession>(CheckProgram::DataFolder{dir_ / "data"}, sink_);
    ASSERT_FALSE(session_->TerminationRequested());
  }

  // Runs records "code,address" (each given times) and returns the advice after the run.
  RunAdvice AdviceFor(const std::vector<std::pair<const char*, int>>& records) {
    LineTable lines;
    for (const auto& [line, times] : records)
      for (int i = 0; i < times; ++i) lines.push_back(S(line));
    const RunResult result = session_->Run(&sink_, lines, BookEncoding::Cp932, {0, 0, 1, 2, 0, 0, 0},
                                           false, RunCallbacks(), 2);
    EXPECT_EQ(result.end, RunEnd::Completed);
    return session_->Advice(result);
  }

  test::TempDir dir_;
  test::RecordingSink sink_;
  std::unique_ptr<DiagnosisSession> session_;
};

TEST_F(DiagnosisSessionTest, AdviceNamesTheSettingThatHelpsMostRecords) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, int>> records;
    RunAdvice advice;
  };
  const Case cases[] = {
      {"written as the postal data", {{"9850001,宮城県塩竈市新浜町1", 600}}, RunAdvice::None},
      {"the city in its other spelling",
       {{"9850001,宮城県塩釜市新浜町1", 400}, {"9850002,宮城県塩竈市海岸通2", 200}},
       RunAdvice::Tolerant},
      {"spelt so in a few records only",
       {{"9850001,宮城県塩釜市新浜町1", 200}, {"9850002,宮城県塩竈市海岸通2", 400}},
       RunAdvice::None},
      {"no prefecture", {{"9850001,塩竈市新浜町1", 600}}, RunAdvice::SkipPrefecture},
      {"another town, which no setting passes", {{"9850001,宮城県塩竈市海岸通3", 600}},
       RunAdvice::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AdviceFor(c.records), c.advice);
    EXPECT_FALSE(session_->Engine().Tolerant()) << "the engine is strict again";
  }
  // A tolerant run is advised nothing (and passes the other spelling itself).
  session_->Engine().SetTolerant(true);
  EXPECT_EQ(AdviceFor({{"9850001,宮城県塩釜市新浜町1", 600}}), RunAdvice::None);
  EXPECT_TRUE(sink_.shown.empty());
}

}  // namespace
}  // namespace norven
