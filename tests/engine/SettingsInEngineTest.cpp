// The match mode as the per-record check reads it from data/setup.dat.
#include <gtest/gtest.h>

#include "engine/CheckProgram.h"
#include "tests/support/SingleRunProgram.h"
#include "engine/CheckRun.h"
#include "engine/RecordChecker.h"
#include "engine/Verdict.h"
#include "platform/Cp932.h"
#include "tests/engine/EngineFixture.h"

namespace norven {
namespace {

using test::AllLine;
using test::NoMatchingLine;
using test::ProgramFolder;
using test::Record;
using test::RecordingSink;
using test::S;
using test::SkipPrefectureLine;
using test::U;

const char* const kUtf8Mark = "\xEF\xBB\xBF";

class SettingsInEngine : public ::testing::Test {
 protected:
  // The three records tell the mode apart: a full address, one without the prefecture, none.
  std::string Modes() {
    std::string seen;
    for (const auto& record : {Record("1000001", "東京都千代田区丸の内"),
                               Record("1000001", "千代田区丸の内"), Record("1000001")}) {
      const std::string outcome = program_.CheckRecord(&owner_, record);
      seen += outcome == ExceptionMarker() ? "!" : outcome.ends_with(S("ＯＫ！")) ? "o" : "x";
    }
    return seen;
  }

  ProgramFolder folder_{{{"1000001", "東京都", "千代田区", "丸の内"}}};
  RecordingSink sink_;
  test::SingleRunProgram program_{folder_.path(), sink_};
  int owner_ = 0;
};

TEST_F(SettingsInEngine, MissingFileIsCreatedWithTheDefault) {
  // A code that does not convert reads no settings.
  program_.CheckRecord(&owner_, Record("9999999", "x"));
  EXPECT_FALSE(std::filesystem::exists(folder_.Data("setup.dat")));
  EXPECT_EQ(Modes(), "oxx");
  EXPECT_EQ(folder_.Settings(), AllLine() + "\r\n");
}

TEST_F(SettingsInEngine, FileContentsAndTheModeTheyGive) {
  struct Case {
    std::string content;
    std::string modes;
    std::string afterwards;  // the file after the records
  };
  const std::string extra = AllLine() + "\r\nmore\r\n";
  const Case cases[] = {
      {AllLine() + "\r\n", "oxx", AllLine() + "\r\n"},
      {SkipPrefectureLine() + "\r\n", "oox", SkipPrefectureLine() + "\r\n"},
      {NoMatchingLine(), "ooo", NoMatchingLine()},
      {SkipPrefectureLine() + "\rsecond\nthird", "oox", SkipPrefectureLine() + "\rsecond\nthird"},
      // Not one of the three lines: repaired to the default line alone.
      {AllLine() + " \r\n" + NoMatchingLine() + "\r\n", "oxx", AllLine() + "\r\n"},
      {S("住所照合チェック処理:照合を行わない") + "\r\n", "oxx", AllLine() + "\r\n"},
      {"\r\n" + NoMatchingLine() + "\r\n", "oxx", AllLine() + "\r\n"},
      // With a UTF-8 mark: read as UTF-8, rewritten as UTF-8 with the mark.
      {kUtf8Mark + Cp932ToUtf8(SkipPrefectureLine()) + "\r\n", "oox",
       kUtf8Mark + Cp932ToUtf8(SkipPrefectureLine()) + "\r\n"},
      {kUtf8Mark + std::string("junk\r\n"), "oxx", kUtf8Mark + Cp932ToUtf8(AllLine()) + "\r\n"},
  };
  for (const auto& c : cases) {
    folder_.WriteSettings(c.content);
    EXPECT_EQ(Modes(), c.modes) << U(c.content);
    EXPECT_EQ(folder_.Settings(), c.afterwards) << U(c.content);
  }
  EXPECT_TRUE(sink_.shown.empty());
}

TEST_F(SettingsInEngine, FileWithoutAnyLineIsReportedAndLeftAlone) {
  for (const std::string content : {"", "\xEF\xBB\xBF"}) {
    sink_.shown.clear();
    folder_.WriteSettings(content);
    EXPECT_EQ(Modes(), "!!!");
    ASSERT_EQ(sink_.shown.size(), 3u);
    EXPECT_EQ(sink_.shown[0].owner, &owner_);
    EXPECT_NE(U(sink_.shown[0].text)
                  .find("例外（ListIndexError）が発生したため、アプリケーションを終了します！"),
              std::string::npos)
        << U(sink_.shown[0].text);
    EXPECT_EQ(folder_.Settings(), content);
  }
  // A folder in its place cannot be read either.
  std::filesystem::remove(folder_.Data("setup.dat"));
  std::filesystem::create_directory(folder_.Data("setup.dat"));
  sink_.shown.clear();
  EXPECT_EQ(Modes(), "!!!");
  EXPECT_EQ(sink_.shown.size(), 3u);
}

TEST_F(SettingsInEngine, ChangesBetweenRecordsAreSeenAtTheNextRecord) {
  EXPECT_EQ(Modes(), "oxx");
  struct Step {
    std::string content;  // empty: remove the file
    const char* modes;
  };
  // One step after another, without pauses: each change counts from the next record on.
  const Step steps[] = {
      {SkipPrefectureLine() + "\r\n", "oox"},
      {NoMatchingLine() + "\r\n", "ooo"},
      {"", "oxx"},
      {NoMatchingLine() + "\r\n", "ooo"},
      {AllLine() + "\r\n", "oxx"},
      {SkipPrefectureLine() + "\r\n", "oox"},
  };
  for (const auto& step : steps) {
    if (step.content.empty())
      std::filesystem::remove(folder_.Data("setup.dat"));
    else
      folder_.WriteSettings(step.content);
    EXPECT_EQ(Modes(), step.modes) << U(step.content);
  }
  // Replaced by another file (as the options dialog saves it).
  test::WriteBytes(folder_.Data("new.dat"), NoMatchingLine() + "\r\n");
  std::filesystem::rename(folder_.Data("new.dat"), folder_.Data("setup.dat"));
  EXPECT_EQ(Modes(), "ooo");
}

TEST_F(SettingsInEngine, ARunTakesTheSettingOnceAndKeepsIt) {
  folder_.WriteSettings(AllLine() + "\r\n");
  const auto noPrefecture = Record("1000001", "千代田区丸の内");
  std::exception_ptr failure;
  {
    const auto run = program_.StartRun();
    RecordChecker checker(*run);
    // A code that does not convert needs no setting: none is read yet.
    checker.Check(Record("9999999"), failure);
    folder_.WriteSettings(SkipPrefectureLine() + "\r\n");
    EXPECT_TRUE(checker.Check(noPrefecture, failure).ends_with(S("ＯＫ！")));
    folder_.WriteSettings(AllLine() + "\r\n");
    EXPECT_TRUE(checker.Check(noPrefecture, failure).ends_with(S("ＯＫ！")));
    // So does every other checker of the run, and the work files are kept as they were read.
    test::RemoveWorkFolderContents(program_.WorkFolder());
    RecordChecker another(*run);
    EXPECT_TRUE(another.Check(noPrefecture, failure).ends_with(S("ＯＫ！")));
    EXPECT_FALSE(failure);
  }
  // The next run reads them again.
  const auto run = program_.StartRun();
  RecordChecker checker(*run);
  EXPECT_EQ(checker.Check(noPrefecture, failure), ExceptionMarker());
  ASSERT_TRUE(failure);
  EXPECT_EQ(checker.Check(noPrefecture, failure), ExceptionMarker());
}

}  // namespace
}  // namespace norven
