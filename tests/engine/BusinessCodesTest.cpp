/*
 * Checks the handling of business postal codes at three levels: the table by itself, a program
 * over a small made-up data folder, and a program over the real data when that is present. Texts
 * are written in UTF-8, turned into the data's encoding by S, and results are turned back by U for
 * comparing. In the program tests SetBusinessCodes loads or drops the table, and CheckRecord then
 * shows which source answered. The postal data comes first, so a business is consulted just for
 * codes it lacks.
 */
#include "engine/BusinessCodes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "engine/CheckProgram.h"
#include "tests/support/SingleRunProgram.h"
#include "platform/LineReader.h"
#include "platform/CommaFields.h"
#include "platform/Cp932.h"
#include "platform/PlatformError.h"
#include "tests/engine/EngineFixture.h"

namespace norven {
namespace {

using test::Record;
using test::RecordingSink;
using test::S;
using test::U;

// A JIGYOSYO.CSV line in the published layout (UTF-8 here).
std::string BusinessLine(const std::string& code, const std::string& pref, const std::string& city,
                         const std::string& town, const std::string& street) {
  // Counting from 0, prefecture, city, town and street are fields 3 to 6 and the code is field 7,
  // the positions the real-file test reads.
  return "13101,\"ｶﾌﾞ ﾃｽﾄ\",\"株式会社　テスト\",\"" + pref + "\",\"" + city + "\",\"" + town +
         "\",\"" + street + "\",\"" + code + "\",\"100  \",\"銀座\",0,0,0";
}

TEST(BusinessCodesTest, ReadsLinesAndFindsCodes) {
  BusinessCodes codes(S("JIGYOSYO.CSV"));
  codes.AddLine(S(BusinessLine("1008798", "東京都", "千代田区", "大手町", "２丁目３－１")));
  codes.AddLine(S(BusinessLine("1008798", "東京都", "千代田区", "大手町", "別館")));
  codes.AddLine(S(BusinessLine("0748585", "北海道", "深川市", "", "メム４５５８番地")));
  // A repeated code keeps all its lines in the order they were added, so index 1 is the 別館 line.
  ASSERT_EQ(codes.Find("1008798").size(), 2u);
  EXPECT_EQ(U(codes.Find("1008798")[1].street), "別館");
  EXPECT_EQ(U(codes.Find("0748585")[0].city), "深川市");
  EXPECT_TRUE(codes.Find("0748585")[0].town.empty());
  EXPECT_TRUE(codes.Find("9999999").empty());
}

TEST(BusinessCodesTest, ALineCutShortNamesFileAndLine) {
  const std::string whole = S(BusinessLine("1008798", "東京都", "千代田区", "大手町", "２丁目"));
  // The cuts leave an empty line, the first field 13101 alone, and a line that ends after the
  // street, just before the code.
  for (size_t cut : {size_t{0}, size_t{5}, whole.find(",\"1008798")}) {
    SCOPED_TRACE(cut);
    BusinessCodes codes(S("JIGYOSYO.CSV"));
    codes.AddLine(whole);
    try {
      codes.AddLine(whole.substr(0, cut));
      ADD_FAILURE() << "no error";
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.Kind(), kListIndexError);
      EXPECT_NE(U(e.what()).find("JIGYOSYO.CSV\" の 2 行目"), std::string::npos) << U(e.what());
    }
  }
}

class BusinessLookupTest : public ::testing::Test {
 protected:
  BusinessLookupTest() {
    // The folder member is built before this body runs, so its data folder is there to write into.
    // 1000001 gets another address here than in KEN_ALL.CSV, which shows which of the two files
    // answered.
    test::WriteBytes(folder_.Data("JIGYOSYO.CSV"),
                     S(BusinessLine("1008798", "東京都", "千代田区", "大手町", "２丁目３－１") +
                       "\r\n" + BusinessLine("1000001", "東京都", "港区", "芝", "x") + "\r\n"));
  }
  std::string Check(test::SingleRunProgram& program, const char* code, const char* address) {
    return U(program.CheckRecord(nullptr, Record(code, address)));
  }
  test::ProgramFolder folder_{{{"1000001", "東京都", "千代田区", "千代田"}}};
  RecordingSink sink_;
};

TEST_F(BusinessLookupTest, OnlyWhenTheSettingIsOn) {
  test::SingleRunProgram program(folder_.path(), sink_);
  program.SetMatchModeOverride(MatchMode::All);
  EXPECT_EQ(Check(program, "100-8798", "東京都千代田区大手町2-3-1"), "？,住所変換エラー！");
  EXPECT_TRUE(program.SetBusinessCodes(true));
  struct Case {
    const char* code;
    const char* address;
    const char* outcome;
  };
  // 2-3-1 matches ２丁目３－１, while another town or ward is a mismatch that still shows the business's
  // address. 1000002 is in neither file and stays a conversion error.
  const Case cases[] = {
      {"100-8798", "東京都千代田区大手町2-3-1", "東京都千代田区大手町２丁目３－１,ＯＫ！"},
      {"1008798", "東京都千代田区丸の内1", "東京都千代田区大手町２丁目３－１,住所アンマッチ！"},
      {"1008798", "東京都港区大手町2-3-1", "東京都千代田区大手町２丁目３－１,住所アンマッチ！"},
      // A code that KEN_ALL.CSV holds is never looked up among the businesses.
      {"1000001", "東京都千代田区千代田1", "東京都千代田区千代田,ＯＫ！"},
      {"1000002", "東京都", "？,住所変換エラー！"},
  };
  for (const auto& c : cases) EXPECT_EQ(Check(program, c.code, c.address), c.outcome);
  // Switching off works on a program already in use: the record that passed as the first case
  // fails again.
  program.SetBusinessCodes(false);
  EXPECT_EQ(Check(program, "100-8798", "東京都千代田区大手町2-3-1"), "？,住所変換エラー！");
  EXPECT_TRUE(sink_.shown.empty());
}

TEST_F(BusinessLookupTest, MissingOrDamagedFile) {
  {
    test::SingleRunProgram program(folder_.path(), sink_);
    std::filesystem::remove(folder_.Data("JIGYOSYO.CSV"));
    // A missing file is answered with false, while the damaged one below throws.
    EXPECT_FALSE(program.SetBusinessCodes(true));
    EXPECT_EQ(Check(program, "100-8798", "東京都"), "？,住所変換エラー！");
  }
  test::WriteBytes(folder_.Data("JIGYOSYO.CSV"),
                   S(BusinessLine("1008798", "東京都", "千代田区", "大手町", "x") + "\r\n13101,\"ｶ"));
  test::SingleRunProgram program(folder_.path(), sink_);
  EXPECT_THROW(program.SetBusinessCodes(true), PlatformError);
  // The first line of the damaged file is whole and holds this very code, yet it is not found: a
  // load that fails midway leaves no partial table in use.
  EXPECT_EQ(Check(program, "100-8798", "東京都"), "？,住所変換エラー！");
}

// The real business-code file: every business whose code the postal data lacks gets ＯＫ！ when
// its record is written with the business's address, and 住所アンマッチ！ for another city.
TEST(RealBusinessCodes, RecordsOfTheRealFile) {
  NORVEN_REQUIRE_REAL_DATA();
  const std::filesystem::path data = test::RealDataFolder() / "data";
  if (!std::filesystem::exists(data / "JIGYOSYO.CSV"))
    GTEST_SKIP() << "real JIGYOSYO.CSV not found (expected ../shared/data/jigyosyo.zip)";
  RecordingSink sink;
  test::SingleRunProgram program(CheckProgram::DataFolder{data}, sink);
  program.SetMatchModeOverride(MatchMode::All);
  ASSERT_TRUE(program.SetBusinessCodes(true));
  CommaFields fields;
  size_t lines = 0, inPostalData = 0, business = 0, ok = 0, unmatched = 0;
  std::vector<std::string> failures;
  ForEachFileLine(data / "JIGYOSYO.CSV", [&](std::string_view line) {
    ++lines;
    fields.Split(line);
    const std::string code(fields[7]);
    // With the setting off, a non-empty lookup can come from the postal data alone.
    program.SetBusinessCodes(false);
    const bool held = !program.LookUpPostalCode(nullptr, code).empty();
    program.SetBusinessCodes(true);
    if (held) {  // a business code that became an ordinary one: the postal data decides
      ++inPostalData;
      return;
    }
    const std::string pref(fields[3]), city(fields[4]), town(fields[5]), street(fields[6]);
    ++business;
    const std::string right = program.CheckRecord(nullptr, {code, pref + city + town + street});
    // 一部を除きＯＫ！ also ends with ＯＫ！, so the longer ending has to be ruled out separately.
    if (right.ends_with(S("ＯＫ！")) && !right.ends_with(S("一部を除きＯＫ！")))
      ++ok;
    else if (failures.size() < 5)
      failures.push_back(U(code + " " + right));
    // Prefecture and town stay right, so the mismatch must come from the city.
    const std::string other = program.CheckRecord(nullptr, {code, pref + S("どこにもない市") + town});
    if (other.ends_with(S("住所アンマッチ！"))) ++unmatched;
  });
  // An exact count ties this test to one edition of the data file; another edition needs a new
  // number.
  EXPECT_EQ(lines, 22245u);
  // Keeps the test meaningful: if the postal data held most of the codes, the equalities below
  // would cover few businesses.
  EXPECT_LT(inPostalData, 100u);
  EXPECT_EQ(business + inPostalData, lines);
  EXPECT_EQ(ok, business) << ::testing::PrintToString(failures);
  EXPECT_EQ(unmatched, business);
  EXPECT_TRUE(sink.shown.empty());
}

}  // namespace
}  // namespace norven
