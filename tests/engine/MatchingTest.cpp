// Per-record check: verdicts under the three modes and the matching rules.
#include <gtest/gtest.h>

#include "engine/CheckProgram.h"
#include "tests/support/SingleRunProgram.h"
#include "engine/Verdict.h"
#include "tests/engine/EngineFixture.h"

namespace norven {
namespace {

using test::ProgramFolder;
using test::Record;
using test::RecordingSink;
using test::S;
using test::U;

std::unique_ptr<ProgramFolder> MatchingData() {
  return std::make_unique<ProgramFolder>(std::initializer_list<test::PostalLine>{
      {"1000001", "東京都", "千代田区", "丸の内（１丁目）"},
      {"0600000", "北海道", "札幌市中央区", "以下に掲載がない場合"},
      {"2000001", "甲県", "乙市", ""},
      {"3000001", "丙県", "丁市", "戊町"},
      {"3000001", "丙県", "丁市", "己町"},
      {"3000002", "丙県", "丁市", "以下に掲載がない場合"},
      {"3000002", "丙県", "丁市", "己町"},
      {"4000001", "戌県", "亥市", "アイランドシティ中央"},
  });
}

struct RecordCase {
  MatchMode mode;
  std::array<const char*, 5> fields;  // UTF-8
  const char* outcome;
};

constexpr auto All = MatchMode::All;
constexpr auto Skip = MatchMode::SkipPrefecture;
constexpr auto Off = MatchMode::NoMatching;

TEST(CheckRecord, Verdicts) {
  const RecordCase cases[] = {
      // Codes that do not convert.
      {All, {"", "東京都千代田区丸の内"}, "？,住所変換エラー！"},
      {All, {"100000", "東京都千代田区丸の内"}, "？,住所変換エラー！"},
      {All, {"10000011", "東京都千代田区丸の内"}, "？,住所変換エラー！"},
      {All, {"9999999", "東京都千代田区丸の内"}, "？,住所変換エラー！"},
      {Off, {"9999999"}, "？,住所変換エラー！"},
      // Matching off: every converted code is ＯＫ！, whatever the address.
      {Off, {"1000001"}, "東京都千代田区丸の内（１丁目）,ＯＫ！"},
      {Off, {"1000001", "大阪府"}, "東京都千代田区丸の内（１丁目）,ＯＫ！"},
      // Matching on, no address at all; blanks are text that is searched (and not found).
      {All, {"1000001"}, "東京都千代田区丸の内（１丁目）,住所アンマッチ！"},
      {Skip, {"1000001", " ", "　"}, "東京都千代田区丸の内（１丁目）,住所アンマッチ！"},
      // The whole address, with a half-width block number; the code in another form.
      {All, {"1000001", "東京都千代田区丸の内1-1"}, "東京都千代田区丸の内（１丁目）,ＯＫ！"},
      {All,
       {"〒１００－０００１", "東京都千代田区丸の内"},
       "東京都千代田区丸の内（１丁目）,ＯＫ！"},
      {All, {"1000001", "東京都千代田区丸の"}, "東京都千代田区丸の内（１丁目）,住所アンマッチ！"},
      // Without the prefecture: only when prefectures are not compared.
      {All, {"1000001", "千代田区丸の内"}, "東京都千代田区丸の内（１丁目）,住所アンマッチ！"},
      {Skip, {"1000001", "千代田区丸の内"}, "東京都千代田区丸の内（１丁目）,ＯＫ！"},
      // Spread over columns: the level carries over, each column is searched from its start.
      {All,
       {"1000001", "東京都", "", "千代田区", "丸の内"},
       "東京都千代田区丸の内（１丁目）,ＯＫ！"},
      {All,
       {"1000001", "", "", "", "東京都千代田区丸の内"},
       "東京都千代田区丸の内（１丁目）,ＯＫ！"},
      // The city before the prefecture is not found after it, unless a later column has it.
      {All, {"1000001", "千代田区東京都丸の内"}, "東京都千代田区丸の内（１丁目）,住所アンマッチ！"},
      {All,
       {"1000001", "千代田区東京都", "千代田区丸の内"},
       "東京都千代田区丸の内（１丁目）,ＯＫ！"},
      // An unspecifiable town area: as far as the city, everything but the town is ＯＫ.
      {All,
       {"0600000", "北海道札幌市中央区南一条"},
       "北海道札幌市中央区≪町域名の特定不可≫,一部を除きＯＫ！"},
      {All, {"0600000", "札幌市中央区"}, "北海道札幌市中央区≪町域名の特定不可≫,住所アンマッチ！"},
      {Skip, {"0600000", "札幌市中央区"}, "北海道札幌市中央区≪町域名の特定不可≫,一部を除きＯＫ！"},
      // A town area that cuts to nothing: found wherever the city is.
      {All, {"2000001", "甲県乙市どこでも"}, "甲県乙市,ＯＫ！"},
      {All, {"2000001", "甲県丙市"}, "甲県乙市,住所アンマッチ！"},
      // Several candidates: tried in order, the first to reach 3 or 4 decides.
      {All, {"3000001", "丙県丁市己町"}, "丙県丁市戊町／丙県丁市己町,ＯＫ！"},
      {All, {"3000001", "丙県丁市庚町"}, "丙県丁市戊町／丙県丁市己町,住所アンマッチ！"},
      {All,
       {"3000002", "丙県丁市己町"},
       "丙県丁市≪町域名の特定不可≫／丙県丁市己町,一部を除きＯＫ！"},
      // Half-width katakana are compared in their full-width form.
      {All, {"4000001", "戌県亥市ｱｲﾗﾝﾄﾞｼﾃｨ中央"}, "戌県亥市アイランドシティ中央,ＯＫ！"},
  };
  const auto folder = MatchingData();
  RecordingSink sink;
  test::SingleRunProgram program(folder->path(), sink);
  for (const auto& c : cases) {
    program.SetMatchModeOverride(c.mode);
    const auto& f = c.fields;
    const auto record =
        Record(f[0], f[1] ? f[1] : "", f[2] ? f[2] : "", f[3] ? f[3] : "", f[4] ? f[4] : "");
    EXPECT_EQ(U(program.CheckRecord(nullptr, record)), c.outcome)
        << static_cast<int>(c.mode) << " " << f[0] << " " << (f[1] ? f[1] : "");
  }
  EXPECT_TRUE(sink.shown.empty());
  // With the mode given, the settings file is neither read nor written.
  EXPECT_FALSE(std::filesystem::exists(folder->Data("setup.dat")));
}

struct MatchCase {
  const char* code;
  const char* text;  // UTF-8, or bytes when raw
  int startLevel;
  int level;
};

TEST(MatchAddress, OccurrencesOnlyAtCharacterStarts) {
  // ヨ is 83 88 and 堯 is EA 9F, so "ヨ堯" holds the bytes 88 EA of 一 across two characters.
  const auto folder = std::make_unique<ProgramFolder>(std::initializer_list<test::PostalLine>{
      {"5000001", "一", "乙", "丙"},
      {"5000002", "甲", "一", "丙"},
      {"5000003", "甲", "乙", "一"},
      {"5000004", "甲乙", "乙", ""},
  });
  const MatchCase cases[] = {
      {"5000001", "ヨ堯乙丙", 0, 0},
      {"5000001", "一乙丙", 0, 4},
      {"5000002", "甲ヨ堯丙", 0, 1},
      {"5000002", "甲一丙", 0, 4},
      {"5000003", "甲乙ヨ堯", 0, 2},
      {"5000003", "甲乙ヨ堯一", 0, 4},
      {"5000003", "ヨ堯", 2, 2},
      // The same with a byte that stays a single byte in front (a tab): starts are then odd.
      {"5000001", "\tヨ堯乙丙", 0, 0},
      {"5000001", "\t一乙丙", 0, 4},
      {"5000003", "\t甲乙ヨ堯", 0, 2},
      // The city search starts one byte after the start of the prefecture (not after its end).
      {"5000004", "甲乙", 0, 4},
      // Start levels 1 and 2 search the city or the town from the start of the text.
      {"5000001", "乙丙", 1, 4},
      {"5000001", "乙", 1, 2},
      {"5000001", "丙", 2, 4},
      {"5000001", "丙乙", 1, 2},
  };
  RecordingSink sink;
  test::SingleRunProgram program(folder->path(), sink);
  for (const auto& c : cases) {
    ASSERT_FALSE(program.LookUpPostalCode(nullptr, c.code).empty());
    EXPECT_EQ(program.MatchAddress(S(c.text), c.startLevel, 0), c.level)
        << c.code << " " << c.text << " from " << c.startLevel;
  }
  // Through CheckRecord as well.
  program.SetMatchModeOverride(MatchMode::All);
  EXPECT_EQ(U(program.CheckRecord(nullptr, Record("5000003", "甲乙ヨ堯"))),
            "甲乙一,住所アンマッチ！");
}

TEST(MatchAddress, CandidateTownKeepsItsCutForm) {
  const auto folder = MatchingData();
  RecordingSink sink;
  test::SingleRunProgram program(folder->path(), sink);
  program.LookUpPostalCode(nullptr, "1000001");
  EXPECT_EQ(U(program.CandidateTowns()[0]), "丸の内（１丁目）");
  EXPECT_EQ(program.MatchAddress(S("東京都千代田区丸の内"), 0, 0), 4);
  EXPECT_EQ(U(program.CandidateTowns()[0]), "丸の内");
  EXPECT_EQ(program.MatchAddress(S("東京都千代田区丸の内"), 0, 0), 4);
  // ≪町域名の特定不可≫ is kept as it is.
  program.LookUpPostalCode(nullptr, "0600000");
  EXPECT_EQ(program.MatchAddress(S("北海道札幌市中央区"), 0, 0), 3);
  EXPECT_EQ(U(program.CandidateTowns()[0]), "≪町域名の特定不可≫");
}

TEST(CheckRecord, PendingEventsRunFirstAndMayCheckAgain) {
  const auto folder = MatchingData();
  RecordingSink sink;
  test::SingleRunProgram program(folder->path(), sink);
  program.SetMatchModeOverride(MatchMode::All);
  std::vector<std::string> seen;
  bool nested = false;
  program.SetPendingEventsHook([&] {
    seen.push_back("events");
    // A handler that runs here may itself check a record (the check must stay sound).
    if (!nested) {
      nested = true;
      seen.push_back(U(program.CheckRecord(nullptr, Record("3000001", "丙県丁市己町"))));
      nested = false;
    }
  });
  EXPECT_EQ(U(program.CheckRecord(nullptr, Record("1000001", "東京都千代田区丸の内"))),
            "東京都千代田区丸の内（１丁目）,ＯＫ！");
  EXPECT_EQ(seen,
            (std::vector<std::string>{"events", "events", "丙県丁市戊町／丙県丁市己町,ＯＫ！"}));
  // Also for codes that do not convert.
  seen.clear();
  nested = true;
  program.CheckRecord(nullptr, Record(""));
  EXPECT_EQ(seen, std::vector<std::string>{"events"});
}

}  // namespace
}  // namespace norven
