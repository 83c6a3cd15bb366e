// The editions of the postal data: KEN_ALL.CSV (cp932) and the UTF-8 edition.
#include "engine/PostalDataFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "engine/CheckProgram.h"
#include "tests/support/SingleRunProgram.h"
#include "platform/LineReader.h"
#include "engine/TextNormalisation.h"
#include "platform/CommaFields.h"
#include "platform/Cp932.h"
#include "tests/engine/EngineFixture.h"

namespace norven {
namespace {

using test::Record;
using test::RecordingSink;
using test::S;
using test::U;

// The name decides which file is taken, with KEN_ALL.CSV ahead of utf_ken_all.csv; the content
// decides the edition. So KEN_ALL.CSV holding UTF-8 text counts as Utf8, while a file that starts
// with a mark is reported as Cp932.
TEST(PostalDataChoiceTest, Editions) {
  const std::string cp932 = test::KenAll({{"1000001", "東京都", "千代田区", "千代田"}});
  const std::string utf8 = Cp932ToUtf8(cp932);
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    const char* chosen;
    PostalEdition edition;
    // Whether a note is expected; that is so when both files are there and one of them is passed
    // over.
    bool note;
  };
  const Case cases[] = {
      {"cp932 only", {{"KEN_ALL.CSV", cp932}}, "KEN_ALL.CSV", PostalEdition::Cp932, false},
      {"UTF-8 edition only", {{"utf_ken_all.csv", utf8}}, "utf_ken_all.csv", PostalEdition::Utf8,
       false},
      {"KEN_ALL.CSV in UTF-8", {{"KEN_ALL.CSV", utf8}}, "KEN_ALL.CSV", PostalEdition::Utf8, false},
      {"KEN_ALL.CSV with a mark", {{"KEN_ALL.CSV", "\xEF\xBB\xBF" + utf8}}, "KEN_ALL.CSV",
       PostalEdition::Cp932, false},
      {"UTF-8 edition with a mark", {{"utf_ken_all.csv", "\xEF\xBB\xBF" + utf8}},
       "utf_ken_all.csv", PostalEdition::Cp932, false},
      {"both", {{"KEN_ALL.CSV", cp932}, {"utf_ken_all.csv", utf8}}, "KEN_ALL.CSV",
       PostalEdition::Cp932, true},
      {"neither", {}, "KEN_ALL.CSV", PostalEdition::Cp932, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, since a file left from the case before would change the choice.
    test::TempDir dir;
    for (const auto& [name, bytes] : c.files) test::WriteBytes(dir / name, bytes);
    const PostalDataSource source = ChoosePostalData(dir.path());
    EXPECT_EQ(source.file, dir / c.chosen);
    EXPECT_EQ(source.edition, c.edition);
    EXPECT_EQ(!source.note.empty(), c.note) << source.note;
  }
}

// Each edition, with and without a mark, gives the same outcomes.
TEST(PostalDataChoiceTest, EveryEditionGivesTheSameOutcomes) {
  const std::string cp932 = test::KenAll({{"1000001", "東京都", "千代田区", "千代田"},
                                          {"0600000", "北海道", "札幌市中央区", "以下に掲載がない場合"}});
  const std::string utf8 = Cp932ToUtf8(cp932);
  for (const auto& [name, bytes] : std::map<std::string, std::string>{
           {"KEN_ALL.CSV", utf8}, {"utf_ken_all.csv", utf8}, {"utf_ken_all.csv", "\xEF\xBB\xBF" + utf8}}) {
    // Starts without KEN_ALL.CSV, so the file written next is the one source of postal data.
    test::ProgramFolder folder;
    test::WriteBytes(folder.Data(name), bytes);
    RecordingSink sink;
    test::SingleRunProgram program(folder.path(), sink);
    program.SetMatchModeOverride(MatchMode::All);
    EXPECT_EQ(U(program.CheckRecord(nullptr, Record("1000001", "東京都千代田区千代田"))),
              "東京都千代田区千代田,ＯＫ！");
    // The converted address also shows that the "not listed" town phrase is recognised after
    // decoding. The record names another ward, so the match ends before the city.
    EXPECT_EQ(U(program.CheckRecord(nullptr, Record("0600000", "北海道札幌市北区"))),
              "北海道札幌市中央区≪町域名の特定不可≫,住所アンマッチ！");
    EXPECT_TRUE(sink.shown.empty());
  }
}

// The real KEN_ALL.CSV made into the UTF-8 edition as Japan Post makes it (UTF-8 with the JIS forms
// 〜 and −, a town name split over several lines joined into one line) gives the same verdict for
// every code, and the same converted address wherever KEN_ALL.CSV holds the town on one line.
TEST(RealUtf8Edition, SameVerdictsAsKenAll) {
  NORVEN_REQUIRE_REAL_DATA();
  const std::filesystem::path kenAll = test::RealDataFolder() / "data" / "KEN_ALL.CSV";
  test::ProgramFolder utf8Folder;
  std::string utf8;
  // One entry for each run of lines with the same code, holding the town of the run's first line.
  std::vector<std::array<std::string, 4>> codes;  // code, prefecture, city, town (cp932)
  std::set<std::string> joinedCodes;               // whose town the UTF-8 edition joins
  {
    CommaFields fields;
    std::string pending;  // a line whose town's parenthesis is still open
    std::string pendingTown;
    std::vector<std::string> keep;
    // Works through the file with one piece of state: while pending is empty a line is copied
    // over, and while it is set each line adds its town to pendingTown. Towns "町（一", "二" and "三）"
    // on three lines thus come out as one line with "町（一二三）".
    ForEachFileLine(kenAll, [&](std::string_view line) {
      fields.Split(line);
      std::string town(fields[8]);
      if (!pending.empty()) {
        pendingTown += town;
        // Still inside the parenthesis: the piece is collected and no line is written.
        if (town.find(S("）")) == std::string::npos) return;
        // the joined line: the first line's fields with the whole town
        CommaFields first;
        // fields now holds the closing line, so the first line has to be split again for its other
        // values.
        first.Split(pending);
        std::string joined;
        for (size_t f = 0; f < first.size(); ++f) {
          if (f > 0) joined += ',';
          const std::string value(f == 8 ? std::string_view(pendingTown) : first[f]);
          // Fields 0 to 8 get their quotes back, the flags from 9 on stay bare.
          joined += f >= 9 ? value : "\"" + value + "\"";
        }
        utf8 += test::JisFormUtf8(joined) + "\r\n";
        joinedCodes.insert(std::string(first[2]));
        // An empty pending also means "not inside a split town"; left set, the next line would be
        // added to this town.
        pending.clear();
        return;
      }
      const std::string code(fields[2]);
      // Done before the test for an open parenthesis, so that codes with a split town are checked
      // too, with the first piece as their town.
      if (codes.empty() || codes.back()[0] != code)
        codes.push_back({code, std::string(fields[6]), std::string(fields[7]), town});
      if (town.find(S("（")) != std::string::npos && town.find(S("）")) == std::string::npos) {
        pending.assign(line);
        pendingTown = town;
        return;
      }
      utf8 += test::JisFormUtf8(line) + "\r\n";
    });
  }
  // Guards on the test's own input: the first town needs 〜 and the second −, so text left without
  // the JIS forms stops the test here.
  ASSERT_NE(utf8.find("大通西（１〜１９丁目）"), std::string::npos);
  ASSERT_NE(utf8.find("藤野（４００、４００−２番地）"), std::string::npos);
  test::WriteBytes(utf8Folder.Data("utf_ken_all.csv"), utf8);
  RecordingSink sink;
  // DataFolder takes the data folder itself, not the program folder above it.
  test::SingleRunProgram cp932(CheckProgram::DataFolder{kenAll.parent_path()}, sink);
  test::SingleRunProgram utf(CheckProgram::DataFolder{utf8Folder.path() / "data"}, sink);
  // If both programs read the same edition, the comparison below would prove nothing.
  ASSERT_EQ(utf.PostalData().edition, PostalEdition::Utf8);
  EXPECT_EQ(cp932.PrefectureIndex(), utf.PrefectureIndex());
  size_t records = 0, differ = 0;
  std::vector<std::string> examples;
  // NoMatching is left out because it accepts every converted code whatever the address.
  for (MatchMode mode : {MatchMode::All, MatchMode::SkipPrefecture}) {
    cp932.SetMatchModeOverride(mode);
    utf.SetMatchModeOverride(mode);
    for (const auto& [code, pref, city, town] : codes) {
      // One address that goes down to the town with a block number, one that ends at the city, and
      // one that puts the town under 沖縄県那覇市.
      for (const std::string& address :
           {pref + city + CutTownName(town) + "1", pref + city, S("沖縄県那覇市") + town}) {
        const std::array<std::string, 5> record{code, address, "", "", ""};
        const std::string a = cp932.CheckRecord(nullptr, record);
        const std::string b = utf.CheckRecord(nullptr, record);
        ++records;
        // An outcome is "address,verdict", so the part from the last comma is the verdict, as in
        // ",ＯＫ！". For joined codes just that part is compared, because KEN_ALL.CSV gives the
        // pieces of the town as separate candidates and the converted address differs.
        const bool same = joinedCodes.count(code) != 0 ? a.substr(a.rfind(',')) == b.substr(b.rfind(','))
                                                       : a == b;
        if (!same) {
          ++differ;
          // Five examples keep a failure readable; differ still counts them all.
          if (examples.size() < 5) examples.push_back(U(code + " " + address + ": " + a + " / " + b));
        }
      }
    }
  }
  // Each entry of codes gives 2 modes times 3 addresses, 6 records, so this asks for at least
  // 116,667 entries. Without it, a file that was hardly read would pass with no differences.
  EXPECT_GT(records, 700000u);
  EXPECT_EQ(differ, 0u) << ::testing::PrintToString(examples);
  EXPECT_TRUE(sink.shown.empty());
}

}  // namespace
}  // namespace norven
