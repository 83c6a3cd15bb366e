// Known conversions of the published postal data (skipped when it is not unpacked).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/CheckProgram.h"
#include "tests/support/SingleRunProgram.h"
#include "engine/CheckRun.h"
#include "engine/RecordChecker.h"
#include "platform/CommaFields.h"
#include "platform/LineReader.h"
#include "tests/engine/EngineFixture.h"

namespace norven {
namespace {

using test::Record;
using test::RecordingSink;
using test::U;

TEST(RealPostalData, KnownConversions) {
  NORVEN_REQUIRE_REAL_DATA();
  RecordingSink sink;
  // The data folder is named directly so that no settings file is written beside the data.
  test::SingleRunProgram program(CheckProgram::DataFolder{test::RealDataFolder() / "data"}, sink);
  ASSERT_TRUE(sink.shown.empty());
  EXPECT_FALSE(program.TerminationRequested());
  EXPECT_EQ(program.PrefectureIndex().size(), 47u);
  EXPECT_EQ(U(program.PrefectureIndex().front()), "0010000,0996509,北海道");
  program.SetMatchModeOverride(MatchMode::All);

  struct Case {
    std::array<const char*, 2> fields;
    const char* outcome;
    int candidates;
  };
  const Case cases[] = {
      // 以下に掲載がない場合
      {{"060-0000", "北海道札幌市中央区南1条"},
       "北海道札幌市中央区≪町域名の特定不可≫,一部を除きＯＫ！",
       1},
      // several lines for one code
      {{"0287302", "岩手県八幡平市松尾寄木"},
       "岩手県八幡平市八幡平温泉郷／岩手県八幡平市松尾寄木／岩手県八幡平市松川温泉,ＯＫ！",
       3},
      // （次のビルを除く）
      {{"９８０－００２１", "宮城県仙台市青葉区中央1-1"}, "宮城県仙台市青葉区中央,ＯＫ！", 1},
      // another parenthesised part is shown, and cut before matching
      {{"0010010", "北海道札幌市北区北十条西2丁目"},
       "北海道札幌市北区北十条西（１～４丁目）,ＯＫ！",
       1},
      {{"1000001", "東京都千代田区丸の内"}, "東京都千代田区千代田,住所アンマッチ！", 1},
      {{"0000000", "東京都"}, "？,住所変換エラー！", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(U(program.CheckRecord(nullptr, Record(c.fields[0], c.fields[1]))), c.outcome);
    if (c.candidates > 0) {
      EXPECT_EQ(program.CandidateCount(), c.candidates);
    }
  }
  EXPECT_TRUE(sink.shown.empty());
}

}  // namespace
}  // namespace norven

namespace norven {
namespace {

// A hint only spares work: every code of the data, written in the ways people write codes, and
// codes that do not convert, give the same outcome with their hint as without, strict and
// tolerant, also when the hints of a batch are taken before any check (as the record loop does).
TEST(RealPostalData, HintChangesNothingButTheTime) {
  NORVEN_REQUIRE_REAL_DATA();
  RecordingSink sink;
  const std::filesystem::path data = test::RealDataFolder() / "data";
  test::SingleRunProgram program(CheckProgram::DataFolder{data}, sink);
  std::vector<std::array<std::string, 5>> records;
  CommaFields fields;
  size_t line = 0;
  ForEachFileLine(data / "KEN_ALL.CSV", [&](std::string_view text) {
    if (line++ % 7 != 0) return;
    fields.Split(text);
    const std::string code(fields[2]), address = std::string(fields[6]) + std::string(fields[7]);
    const std::string written[] = {code, code.substr(0, 3) + "-" + code.substr(3),
                                   test::S("〒") + code, code.substr(0, 5), "9" + code};
    records.push_back({written[line % 5], address + std::string(fields[8]), "", "", ""});
  });
  ASSERT_GT(records.size(), 17000u);
  for (bool tolerant : {false, true}) {
    program.SetTolerant(tolerant);
    const std::unique_ptr<CheckRun> run = program.StartRun();
    RecordChecker plain(*run), hinted(*run);
    std::vector<RecordChecker::LookUpHint> hints;
    for (const auto& record : records) hints.push_back(hinted.HintFor(record[0]));
    size_t differ = 0;
    for (size_t r = 0; r < records.size(); ++r) {
      std::exception_ptr a, b;
      const std::string without = plain.Check(records[r], a);
      if (hinted.Check(records[r], b, &hints[r]) != without || (a == nullptr) != (b == nullptr))
        ++differ;
    }
    EXPECT_EQ(differ, 0u) << (tolerant ? "tolerant" : "strict");
  }
}

}  // namespace
}  // namespace norven
