// The prefecture work files removed behind the program's back during a run: the next record gets
// the exception report and the run stops with the marker; nothing crashes or is left behind.
#include <gtest/gtest.h>

#include "engine/CheckProgram.h"
#include "run/DiagnosisRun.h"
#include "tests/run/PostalFixture.h"
#include "tests/support/TestSupport.h"

namespace norven {
namespace {

using test::S;
namespace fs = std::filesystem;

TEST(WorkFilesRemoved, RunStopsWithTheExceptionReport) {
  test::TempDir dir;
  test::WritePostalFixture(dir / "data");
  test::RecordingSink sink;
  fs::path work;
  {
    CheckProgram program(dir.path(), sink);
    ASSERT_FALSE(program.TerminationRequested());
    program.SetMatchModeOverride(MatchMode::All);
    work = program.WorkFolder();
    ASSERT_TRUE(fs::is_directory(work));

    const LineTable lines = {S("a,9990001,甲県乙市丙町"), S("b,8880001,丁県戊市庚町"),
                             S("c,9990002,甲県乙市")};
    ColumnMap map{};
    map[kSlotPostal] = 2;
    map[kSlotAddress1] = 3;
    int checked = 0;
    RunCallbacks callbacks;
    callbacks.keepGoing = [&] {
      if (++checked == 1) {
        for (const auto& entry : fs::directory_iterator(work)) fs::remove(entry.path());
      }
      return true;
    };
    const RunResult result = RunDiagnosis(program, nullptr, lines, map, false, callbacks);
    EXPECT_EQ(result.end, RunEnd::ExceptionMarker);
    EXPECT_EQ(result.lineIndex, 1u);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_NE(sink.shown[0].text.find(S("アプリケーションを終了します！")), std::string::npos);
    EXPECT_EQ(sink.shown[0].flags, 0x10u);
  }
  EXPECT_FALSE(fs::exists(work));
}

}  // namespace
}  // namespace norven
