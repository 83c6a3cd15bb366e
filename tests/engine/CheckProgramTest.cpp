// Construction (the work folder and the prefecture index) and postal code lookup.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/CheckProgram.h"
#include "tests/support/SingleRunProgram.h"
#include "engine/Verdict.h"
#include "platform/ExceptionReport.h"
#include "platform/PathText.h"
#include "tests/engine/EngineFixture.h"

namespace norven {
namespace {

using test::KenAll;
using test::ProgramFolder;
using test::Record;
using test::RecordingSink;
using test::S;
using test::U;

std::vector<std::string> Utf8(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  for (const auto& t : texts) out.push_back(U(t));
  return out;
}

// The prefecture files of a work folder (without the owner's lock mark).
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename() != ".locked") names.push_back(Utf8FromPath(entry.path().filename()));
  // Directory iteration has no defined order, so the names are sorted to compare with fixed lists.
  std::sort(names.begin(), names.end());
  return names;
}

// An exception report after a failed preparation: no owner, error icon, the terminating tail.
void ExpectPreparationReport(const RecordingSink& sink, const std::string& kind) {
  // A failed ASSERT leaves just this helper and the calling test goes on, but it keeps the lines
  // below from indexing an empty list.
  ASSERT_EQ(sink.shown.size(), 1u);
  const auto& box = sink.shown[0];
  EXPECT_EQ(box.owner, nullptr);
  EXPECT_EQ(box.caption, ExceptionReportCaption());
  EXPECT_EQ(box.flags, mb::kIconError);
  const std::string tail = "例外（" + kind + "）が発生したため、アプリケーションを終了します！";
  // Only the ending is compared, because the text before it depends on the failure.
  EXPECT_TRUE(U(box.text).ends_with("\n\n" + tail)) << U(box.text);
}

// Builds data in which neither prefecture's codes are in ascending order. 9800021 stretches the
// 岩手県 range to 0200000-9800021, so it overlaps that of 北海道 and spans many codes that no line has.
// The towns cover the special wordings that lookup rewrites.
std::unique_ptr<ProgramFolder> TwoPrefectures() {
  return std::make_unique<ProgramFolder>(std::initializer_list<test::PostalLine>{
      {"0600000", "北海道", "札幌市中央区", "以下に掲載がない場合"},
      {"0640941", "北海道", "札幌市中央区", "旭ケ丘"},
      {"0010010", "北海道", "札幌市北区", "北十条西（１～４丁目）"},
      {"0287302", "岩手県", "八幡平市", "八幡平温泉郷"},
      {"0287302", "岩手県", "八幡平市", "松尾寄木"},
      {"0200000", "岩手県", "盛岡市", "以下に掲載がない場合"},
      {"9800021", "岩手県", "仙台市青葉区", "中央（次のビルを除く）"},
      {"0200001", "岩手県", "盛岡市", "（次のビルを除く）本町（次のビルを除く）"},
  });
}

TEST(Construction, IndexAndWorkFiles) {
  RecordingSink sink;
  const auto folder = TwoPrefectures();
  test::SingleRunProgram program(folder->path(), sink);
  EXPECT_TRUE(sink.shown.empty());
  EXPECT_FALSE(program.TerminationRequested());
  // An index entry is lowest code, highest code and prefecture, in the order the prefectures first
  // appear. 北海道 starts with 0600000 in the data, but its later 0010010 becomes the lower bound.
  EXPECT_EQ(Utf8(program.PrefectureIndex()),
            (std::vector<std::string>{"0010010,0640941,北海道", "0200000,9800021,岩手県"}));
  EXPECT_EQ(program.CandidateCount(), 0);

  // The work folder is the object's own, outside the program's folder.
  const auto work = program.WorkFolder();
  ASSERT_FALSE(work.empty());
  // Appending an empty part gives both paths a trailing separator, so a temporary folder spelled
  // with or without one compares equal.
  EXPECT_EQ((work.parent_path() / "").lexically_normal(),
            (std::filesystem::temp_directory_path() / "").lexically_normal());
  EXPECT_FALSE(std::filesystem::exists(folder->path() / "work"));
  EXPECT_EQ(FilesIn(work), (std::vector<std::string>{"北海道.dat", "岩手県.dat"}));
  // A work file holds code, city and town in the order of the data, not sorted by code. The
  // prefecture is not repeated in the lines, as the file name stands for it.
  EXPECT_EQ(test::ReadBytes(work / PathFromUtf8("北海道.dat")),
            S("0600000,札幌市中央区,以下に掲載がない場合\r\n0640941,札幌市中央区,旭ケ丘\r\n"
              "0010010,札幌市北区,北十条西（１～４丁目）\r\n"));
}

TEST(Construction, PrefectureLinesApartInTheDataStayTogether) {
  const ProgramFolder folder({
      {"0200000", "岩手県", "盛岡市", "本町"},
      {"0600000", "北海道", "札幌市", "大通"},
      {"0299999", "岩手県", "一関市", "大町"},
      {"0100000", "岩手県", "久慈市", "港"},
  });
  RecordingSink sink;
  test::SingleRunProgram program(folder.path(), sink);
  EXPECT_EQ(Utf8(program.PrefectureIndex()),
            (std::vector<std::string>{"0100000,0299999,岩手県", "0600000,0600000,北海道"}));
  // The second stretch of 岩手県 is added after the first; starting the file anew at each change of
  // prefecture would lose 0200000.
  EXPECT_EQ(test::ReadBytes(program.WorkFolder() / PathFromUtf8("岩手県.dat")),
            S("0200000,盛岡市,本町\r\n0299999,一関市,大町\r\n0100000,久慈市,港\r\n"));
  // Lines of the first stretch are still found.
  EXPECT_EQ(U(program.LookUpPostalCode(nullptr, "0200000")), "岩手県盛岡市本町");
  EXPECT_EQ(U(program.LookUpPostalCode(nullptr, "0100000")), "岩手県久慈市港");
}

TEST(Construction, EmptyPostalData) {
  ProgramFolder folder;
  test::WriteBytes(folder.Data("KEN_ALL.CSV"), "");
  RecordingSink sink;
  test::SingleRunProgram program(folder.path(), sink);
  EXPECT_TRUE(sink.shown.empty());
  EXPECT_FALSE(program.TerminationRequested());
  // Empty data is no failure: it leaves one index entry with empty bounds and an empty name, and
  // that name gives the file called just ".dat".
  EXPECT_EQ(program.PrefectureIndex(), std::vector<std::string>{",,"});
  EXPECT_EQ(FilesIn(program.WorkFolder()), std::vector<std::string>{".dat"});
  EXPECT_EQ(program.LookUpPostalCode(nullptr, "1234567"), "");
}

TEST(Construction, Failures) {
  struct Case {
    const char* what;
    std::string data;  // KEN_ALL.CSV content; empty: no file
    const char* kind;
    std::vector<std::string> index;
    bool workFolder;
  };
  // The cases stop at successive stages. A missing file fails before the work folder is made, a
  // short first line fails after that but before any prefecture is indexed, and a short second
  // line leaves the entry of the line before it.
  const Case cases[] = {
      {"missing file", "", "FileOpenError", {",,"}, false},
      {"short first line", "1,2,3\r\n", "ListIndexError", {",,"}, true},
      {"short later line",
       KenAll({{"0600000", "北海道", "札幌市", "大通"}}) + "1,2,\"0700000\",4,5,6,7,8\r\n",
       "ListIndexError",
       {S("0600000,0600000,北海道")},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolder folder;
    if (!c.data.empty()) test::WriteBytes(folder.Data("KEN_ALL.CSV"), c.data);
    RecordingSink sink;
    // Declared outside the inner block so that the path can still be checked once the program is
    // destroyed.
    std::filesystem::path work;
    {
      test::SingleRunProgram program(folder.path(), sink);
      ExpectPreparationReport(sink, c.kind);
      EXPECT_TRUE(program.TerminationRequested());
      EXPECT_EQ(program.PrefectureIndex(), c.index);
      work = program.WorkFolder();
      EXPECT_EQ(!work.empty(), c.workFolder);
    }
    if (!work.empty()) {
      // The destructor removes the work folder even when the preparation failed halfway.
      EXPECT_FALSE(std::filesystem::exists(work));
    }
  }
}

TEST(Construction, WorkFolderThatCannotBeMadeIsReported) {
  const auto folder = TwoPrefectures();
  test::TempDir dir;
  test::WriteBytes(dir / "file", "not a folder");
  // Neither a plain file nor a path that does not exist can hold a new folder.
  for (const auto& temp : {dir / "file", dir / "missing"}) {
    // Has to be in place before the program is built, since construction makes the work folder.
    test::EnvironmentOverride override(test::kTemporaryFolderVariable, Utf8FromPath(temp));
    RecordingSink sink;
    test::SingleRunProgram program(folder->path(), sink);
    ExpectPreparationReport(sink, "FolderError");
    EXPECT_TRUE(program.TerminationRequested());
    EXPECT_TRUE(program.WorkFolder().empty());
  }
}

TEST(Construction, EachObjectHasItsOwnWorkFolder) {
  const auto folder = TwoPrefectures();
  // A folder of the user's that happens to be called "work" is left alone.
  std::filesystem::create_directory(folder->path() / "work");
  test::WriteBytes(folder->path() / "work" / "mine.txt", "keep");
  RecordingSink sink;
  // Held by pointer so that it can be destroyed while the second program is still alive.
  auto first = std::make_unique<test::SingleRunProgram>(folder->path(), sink);
  test::SingleRunProgram second(folder->path(), sink);
  const auto firstWork = first->WorkFolder();
  EXPECT_NE(firstWork, second.WorkFolder());
  first.reset();
  EXPECT_FALSE(std::filesystem::exists(firstWork));
  // The second one keeps working after the first is gone.
  EXPECT_EQ(U(second.LookUpPostalCode(nullptr, "0640941")), "北海道札幌市中央区旭ケ丘");
  EXPECT_EQ(test::ReadBytes(folder->path() / "work" / "mine.txt"), "keep");
  EXPECT_TRUE(sink.shown.empty());
  std::filesystem::remove_all(folder->path() / "work");
}

TEST(Construction, PrefectureNamesNeverActAsPaths) {
  const ProgramFolder folder({
      {"1000001", "../x", "市", "町"},
      {"1000002", "a/b", "市", "町"},
      {"1000003", "..", "市", "町"},
      {"1000004", ".", "市", "町"},
  });
  RecordingSink sink;
  test::SingleRunProgram program(folder.path(), sink);
  EXPECT_TRUE(sink.shown.empty());
  const auto work = program.WorkFolder();
  // A slash is written as %2F, and .dat is appended to the whole name, so ".." becomes "...dat"
  // and "." becomes "..dat", which are ordinary file names.
  EXPECT_EQ(FilesIn(work),
            (std::vector<std::string>{"..%2Fx.dat", "...dat", "..dat", "a%2Fb.dat"}));
  // Used unescaped, "../x" would have put its file here, beside the work folder.
  EXPECT_FALSE(std::filesystem::exists(work.parent_path() / "x.dat"));
  // The escaping stays within the file name; the converted address shows the prefecture as the
  // data spells it.
  EXPECT_EQ(U(program.LookUpPostalCode(nullptr, "1000001")), "../x市町");
  EXPECT_EQ(U(program.LookUpPostalCode(nullptr, "1000002")), "a/b市町");
  EXPECT_EQ(U(program.LookUpPostalCode(nullptr, "1000003")), "..市町");
}

TEST(Construction, TextsTakeTheFormTheyAreReadIn) {
  // 纊 is held twice by cp932 (ED 40 among the NEC-selected rows, FA 5C among the IBM ones) and
  // read as FA 5C; 85 40 is no character and reads as "?". The same name in both spellings is one
  // prefecture.
  ProgramFolder folder;
  const std::string nec = "\xED\x40", ibm = "\xFA\x5C";
  // Takes prefecture and town as cp932 bytes and converts just the fixed parts. Both spellings are
  // one character in UTF-8, so a line written in UTF-8 could not tell them apart.
  auto line = [](const std::string& code, const std::string& pref, const std::string& town) {
    return "0,\"0\",\"" + code + "\",\"k\",\"k\",\"k\",\"" + pref + S("県\",\"市\",\"") + town +
           "\",0\r\n";
  };
  test::WriteBytes(folder.Data("KEN_ALL.CSV"), line("1000001", nec, nec + S("町")) +
                                                   line("1000002", ibm, "\x85\x40" + S("町")));
  RecordingSink sink;
  test::SingleRunProgram program(folder.path(), sink);
  // One entry spanning both codes shows that the spellings were unified before the prefectures
  // were compared; otherwise there would be two entries.
  EXPECT_EQ(program.PrefectureIndex(),
            std::vector<std::string>{"1000001,1000002," + ibm + S("県")});
  EXPECT_EQ(program.LookUpPostalCode(nullptr, "1000001"), ibm + S("県市") + ibm + S("町"));
  // The two bytes 85 40 turn into a single question mark and the 町 after them is read intact.
  EXPECT_EQ(program.LookUpPostalCode(nullptr, "1000002"), ibm + S("県市?町"));
  EXPECT_TRUE(sink.shown.empty());
}

TEST(Construction, DataFolderNamedDirectly) {
  test::TempDir other;
  // The files lie directly in the folder that is handed over as DataFolder, not in a data folder
  // below a program folder.
  test::WriteBytes(other / "KEN_ALL.CSV", KenAll({{"1000001", "東京都", "千代田区", "千代田"}}));
  test::WriteBytes(other / "setup.dat", test::NoMatchingLine() + "\r\n");
  RecordingSink sink;
  test::SingleRunProgram program(CheckProgram::DataFolder{other.path()}, sink);
  EXPECT_TRUE(sink.shown.empty());
  EXPECT_EQ(U(program.CheckRecord(nullptr, Record("1000001"))), "東京都千代田区千代田,ＯＫ！");
}

// The three lists run in parallel: the same position in each belongs to the same candidate, so a
// prefecture or city is repeated when two towns share it.
struct Lookup {
  std::string code;
  std::string result;  // UTF-8
  std::vector<std::string> prefectures, cities, towns;
};

TEST(LookUp, ConvertedAddressAndCandidates) {
  // 以下に掲載がない場合 is replaced both in the address and in the candidate town. （次のビルを除く） is dropped
  // from the address, wherever it stands, but kept in the candidate, while （１～４丁目） stays in both.
  // Several candidates are joined with ／, each with its full prefecture and city.
  const Lookup cases[] = {
      {"0600000",
       "北海道札幌市中央区≪町域名の特定不可≫",
       {"北海道"},
       {"札幌市中央区"},
       {"≪町域名の特定不可≫"}},
      {"0287302",
       "岩手県八幡平市八幡平温泉郷／岩手県八幡平市松尾寄木",
       {"岩手県", "岩手県"},
       {"八幡平市", "八幡平市"},
       {"八幡平温泉郷", "松尾寄木"}},
      {"9800021",
       "岩手県仙台市青葉区中央",
       {"岩手県"},
       {"仙台市青葉区"},
       {"中央（次のビルを除く）"}},
      {"0200001",
       "岩手県盛岡市本町",
       {"岩手県"},
       {"盛岡市"},
       {"（次のビルを除く）本町（次のビルを除く）"}},
      {"0010010",
       "北海道札幌市北区北十条西（１～４丁目）",
       {"北海道"},
       {"札幌市北区"},
       {"北十条西（１～４丁目）"}},
  };
  RecordingSink sink;
  const auto folder = TwoPrefectures();
  test::SingleRunProgram program(folder->path(), sink);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(U(program.LookUpPostalCode(nullptr, c.code)), c.result);
    EXPECT_EQ(program.CandidateCount(), static_cast<int>(c.towns.size()));
    EXPECT_EQ(Utf8(program.CandidatePrefectures()), c.prefectures);
    EXPECT_EQ(Utf8(program.CandidateCities()), c.cities);
    EXPECT_EQ(Utf8(program.CandidateTowns()), c.towns);
  }
  // Nothing found, in a range or outside all: empty, no candidate; the lists keep older contents.
  for (const char* code : {"0640000", "5000000", "", "064094"}) {
    // 0640000 and 5000000 lie inside an indexed range without having a line, and 064094 is merely
    // the beginning of 0640941: a code has to match in full.
    EXPECT_EQ(program.LookUpPostalCode(nullptr, code), "") << code;
    EXPECT_EQ(program.CandidateCount(), 0);
  }
  // This is the one town of the last successful case, 0010010. Callers must therefore go by
  // CandidateCount, not by the size of the lists.
  EXPECT_EQ(program.CandidateTowns().size(), 1u);
  EXPECT_TRUE(sink.shown.empty());
}

TEST(LookUp, OverlappingRangesAndUnusualCodes) {
  // 甲県 spans 1000001 to 1000009 and 乙県 1000001 to 1000005, so one range lies inside the other and
  // a search that stopped at the first fitting range would miss 四町.
  const ProgramFolder folder({
      {"1000001", "甲県", "一市", "一町"},
      {"1000009", "甲県", "一市", "二町"},
      {"1000005", "乙県", "二市", "三町"},
      {"1000001", "乙県", "二市", "四町"},
      {"100", "丙県", "三市", "五町"},
  });
  RecordingSink sink;
  test::SingleRunProgram program(folder.path(), sink);
  // A code in two prefectures' ranges: both files, in index order.
  EXPECT_EQ(U(program.LookUpPostalCode(nullptr, "1000001")), "甲県一市一町／乙県二市四町");
  EXPECT_EQ(program.CandidateCount(), 2);
  // A three-digit code sorts before the seven-digit codes it begins.
  EXPECT_EQ(program.PrefectureIndex()[2], S("100,100,丙県"));
  EXPECT_EQ(U(program.LookUpPostalCode(nullptr, "100")), "丙県三市五町");
}

TEST(LookUp, MissingOrDamagedPrefectureFileDuringARun) {
  const auto folder = TwoPrefectures();
  RecordingSink sink;
  test::SingleRunProgram program(folder->path(), sink);
  int owner = 0;
  const auto record = Record("0640941", "北海道札幌市中央区旭ケ丘");
  // The file is read successfully once before it is removed, so an answer kept from this call
  // would show up in the next step.
  ASSERT_EQ(U(program.CheckRecord(&owner, record)), "北海道札幌市中央区旭ケ丘,ＯＫ！");
  const auto file = program.WorkFolder() / PathFromUtf8("北海道.dat");
  // Kept for the last step, which needs the original lines again.
  const std::string kept = test::ReadBytes(file);

  std::filesystem::remove(file);
  // The record's outcome is replaced by the marker, and the failure itself goes to the sink with
  // the owner that was passed in.
  EXPECT_EQ(program.CheckRecord(&owner, record), ExceptionMarker());
  ASSERT_EQ(sink.shown.size(), 1u);
  EXPECT_EQ(sink.shown[0].owner, &owner);
  EXPECT_EQ(sink.shown[0].flags, mb::kIconError);
  EXPECT_NE(U(sink.shown[0].text)
                .find("例外（FileOpenError）が発生したため、アプリケーションを終了します！"),
            std::string::npos);
  // Codes outside that file's range are not affected.
  EXPECT_EQ(U(program.CheckRecord(&owner, Record("9800021", "岩手県仙台市青葉区中央"))),
            "岩手県仙台市青葉区中央,ＯＫ！");

  // Put back with other content: the next record sees it.
  test::WriteBytes(file, S("0640941,札幌市中央区,別町\r\n"));
  EXPECT_EQ(U(program.CheckRecord(&owner, record)), "北海道札幌市中央区別町,住所アンマッチ！");
  // Changed in place, same size, right away.
  test::WriteBytes(file, S("0640941,札幌市中央区,旭町\r\n"));
  // 旭町 takes as many bytes as 別町, so noticing changes by file size alone would return the old
  // town.
  EXPECT_EQ(U(program.CheckRecord(&owner, record)), "北海道札幌市中央区旭町,住所アンマッチ！");

  // A line without fields or with too few: reported where a line-by-line reading fails.
  sink.shown.clear();
  // The first line already matches, yet the empty second one still fails the record: reading goes
  // on after a match, since a code may have several towns.
  test::WriteBytes(file, S("0640941,札幌市中央区,旭町\r\n\r\n0640941,札幌市中央区,旭ケ丘\r\n"));
  EXPECT_EQ(program.CheckRecord(&owner, record), ExceptionMarker());
  // Here the code matches but the town is absent, so the failure comes from taking the fields of a
  // matching line.
  test::WriteBytes(file, S("0640941,札幌市中央区\r\n"));
  EXPECT_EQ(program.CheckRecord(&owner, record), ExceptionMarker());
  ASSERT_EQ(sink.shown.size(), 2u);
  EXPECT_NE(U(sink.shown[1].text).find("ListIndexError"), std::string::npos);
  // A line of another code with too few fields is never read that far.
  test::WriteBytes(file, kept + S("0000001,札幌市\r\n"));
  EXPECT_EQ(U(program.CheckRecord(&owner, record)), "北海道札幌市中央区旭ケ丘,ＯＫ！");
}

TEST(LookUp, WorkFolderRemovedBehindTheProgramsBack) {
  RecordingSink sink;
  const auto folder = TwoPrefectures();
  test::SingleRunProgram program(folder->path(), sink);
  ASSERT_EQ(U(program.LookUpPostalCode(nullptr, "0640941")), "北海道札幌市中央区旭ケ丘");
  // The lookup before this succeeded, so the failure after it shows that earlier contents are not
  // served once the files are gone.
  test::RemoveWorkFolderContents(program.WorkFolder());
  EXPECT_EQ(program.LookUpPostalCode(nullptr, "0640941"), ExceptionMarker());
  // 0640941 lies in the ranges of both prefectures and both files are gone, but there is a single
  // report: the lookup ends at the first file that fails.
  EXPECT_EQ(sink.shown.size(), 1u);
}

}  // namespace
}  // namespace norven
