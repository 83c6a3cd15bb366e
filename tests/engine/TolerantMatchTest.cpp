// The tolerant match: folding of names, the forms a city may be written in, the match itself, the
// suggested codes, and the check of a record with the tolerant setting.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/CheckProgram.h"
#include "tests/support/SingleRunProgram.h"
#include "platform/LineReader.h"
#include "engine/PlaceNameFolding.h"
#include "engine/SuggestionIndex.h"
#include "engine/TextNormalisation.h"
#include "engine/TolerantMatch.h"
#include "engine/TownWrittenForms.h"
#include "platform/CommaFields.h"
#include "platform/Cp932.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/SuggestionReference.h"

namespace norven {
namespace {

using test::ProgramFolder;
using test::Record;
using test::RecordingSink;
using test::S;
using test::U;

std::string Fold(std::string_view utf8) { return U(FoldPlaceName(S(utf8))); }

TEST(PlaceNameFolding, FoldsWhatPeopleWriteDifferently) {
  struct Case {
    const char* a;
    const char* b;
  };
  // Each pair folds to one form.
  const Case same[] = {
      {"関ケ原町", "関ヶ原町"},        {"関が原", "関ガ原"},
      {"霞ヶ関", "霞が関"},            {"丸の内", "丸ノ内"},
      {"丸之内", "丸の内"},            {"仙台市 若林区", "仙台市若林区"},
      {"仙台市　若林区", "仙台市若林区"}, {"ｾﾝﾀﾞｲ", "センダイ"},
      {"abc1-2", "ａｂｃ１－２"},       {"鰺ケ沢町", "鯵ヶ沢町"},
      {"塩竈市", "塩釜市"},            {"鹿嶋市", "鹿島市"},
      {"檜原村", "桧原村"},            {"藪塚", "薮塚"},
      {"十二丁目", "12丁目"},          {"十二丁目", "１２丁目"},
      {"北二十四条西", "北24条西"},     {"十丁目", "10丁目"},
      {"二十丁目", "20丁目"},          {"三十五", "35"},
      {"一丁目", "1丁目"},             {"二〇三", "203"},
      {"十二番丁", "12番丁"},          {"川崎", "川﨑"},
      {"高田", "髙田"},                {"渡辺", "渡邊"},
      {"北九州市", "北玖州市"},        {"新琴似十二条", "新琴似十貳条"},
      {"東二十三番丁", "東二十参番丁"}, {"十三", "十參"},
  };
  for (const auto& c : same) EXPECT_EQ(Fold(c.a), Fold(c.b)) << c.a << " / " << c.b;
  // Each pair stays apart.
  const Case apart[] = {
      {"北区", "南区"},     {"十二丁目", "十三丁目"}, {"12丁目", "1丁目"},
      {"舟屋町", "船屋町"}, {"大中町", "大塚町"},     {"府中市", "調布市"},
      {"参宮", "三宮"},     {"三参", "三三"},  // 参 is a numeral only after 十
  };
  for (const auto& c : apart) EXPECT_NE(Fold(c.a), Fold(c.b)) << c.a << " / " << c.b;
  // The folded forms themselves.
  EXPECT_EQ(Fold("北二十四条西"), "北２４条西");
  EXPECT_EQ(Fold("十"), "１０");
  EXPECT_EQ(Fold("十十"), "１０１０");  // read from the left
  EXPECT_EQ(Fold("十二十二"), "１０２２");
  EXPECT_EQ(Fold(Fold("十二十二")), "１０２２");
  EXPECT_EQ(Fold("九十九里町"), "９９里町");
  EXPECT_EQ(Fold(" "), "");
  EXPECT_EQ(Fold(""), "");
  // A UTF-8 book's variation selectors (in their fixed codes) are passed over.
  auto code = [](char32_t c) {
    const uint16_t v = VariationSelectorCode(c);
    return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
  };
  EXPECT_EQ(FoldPlaceName(S("葛") + code(0xE0100) + S("飾区")), FoldPlaceName(S("葛飾区")));
  EXPECT_EQ(FoldPlaceName(S("辻") + code(0xFE00)), FoldPlaceName(S("辻")));
}

TEST(PlaceNameFolding, DropsLeadBytesWithoutTrailBytes) {
  EXPECT_EQ(FoldPlaceName(std::string("\x81", 1)), "");
  // Kept, 0x8B would pair with the full-width 6 when the folded text is folded again.
  EXPECT_EQ(FoldPlaceName("\x8b" "6"), S("６"));
  EXPECT_EQ(FoldPlaceName(FoldPlaceName("\x8b" "6")), S("６"));
  // Like ToFullWidth, the text ends at a NUL.
  EXPECT_EQ(FoldPlaceName(std::string("a\0b", 3)), ToFullWidth(std::string("a\0b", 3)));
}

// What the strict match widened is folded from its full-width form when that holds only two-byte
// characters: the same as folding the field itself.
TEST(PlaceNameFolding, FullWidthFormsFoldAsTheirFields) {
  const std::string texts[] = {
      S("北海道札幌市中央区北２条西3-1"), S("府中市 宮町１－２"), S("十二丁目ﾊﾟﾝﾀﾞ"),
      S("鰺ヶ沢町之ノ"), std::string("a\0b", 3), S("ｶﾞ") + "\x8b", "\x8b" "6", "ABC 123",
      std::string("\x81", 1), "",
  };
  FoldScratch scratch;  // one for all the texts, as a checker keeps it
  for (const std::string& text : texts) {
    std::string wide;
    if (!AppendFullWidth(text, wide)) continue;  // a byte stayed single: folded from the field
    std::string folded = "x", expected = "x";
    AppendFoldedFullWidth(wide, folded, scratch);
    expected += FoldPlaceName(text);
    EXPECT_EQ(folded, expected) << U(text);
  }
}

TEST(TolerantMatch, CityForms) {
  struct Case {
    const char* city;
    const char* withoutDistrict;
    const char* wardOnly;
  };
  const Case cases[] = {
      {"府中市", "", ""},
      {"西牟婁郡串本町", "串本町", ""},
      {"赤穂郡上郡町", "上郡町", ""},      // the first 郡 ends the district
      {"札幌市中央区", "", "中央区"},
      {"北区", "", ""},                  // a ward of Tokyo is a city of its own
      {"京都市北区", "", "北区"},
      {"余市郡余市町", "余市町", ""},      // 市 inside a 郡 name is no designated city
      {"四日市市", "", ""},
      {"郡", "", ""},
  };
  for (const auto& c : cases) {
    const CityForms forms = MakeCityForms(FoldPlaceName(S(c.city)));
    EXPECT_EQ(U(forms.whole), U(FoldPlaceName(S(c.city))));
    EXPECT_EQ(forms.withoutDistrict, FoldPlaceName(S(c.withoutDistrict))) << c.city;
    EXPECT_EQ(forms.wardOnly, FoldPlaceName(S(c.wardOnly))) << c.city;
  }
}

PrefectureNames Prefectures() {
  std::vector<std::string> names;
  for (const char* n : {"北海道", "東京都", "京都府", "大阪府", "和歌山県", "福島県", "宮城県",
                        "岐阜県", "岩手県"})
    names.push_back(S(n));
  return PrefectureNames(names);
}

TEST(PrefectureNames, WrittenAtTheStart) {
  std::vector<std::string> names;
  for (const char* n : {"北海道", "東京都", "京都府", "和歌山県", "ながいながい県"})
    names.push_back(S(n));
  const PrefectureNames prefectures(names);
  struct Case {
    const char* address;
    size_t prefecture;
    const char* taken;  // the part of the address it takes
  };
  constexpr size_t none = PrefectureNames::npos;
  const Case cases[] = {
      {"和歌山県串本町", 3, "和歌山県"},
      {"和歌山串本町", 3, "和歌山"},
      {"東京", 1, "東京"},
      {"東京都", 1, "東京都"},
      {"京都市北区", 2, "京都"},
      {"東", none, ""},
      {"", none, ""},
      {"北海道", 0, "北海道"},
      {"北海札幌市", none, ""},  // 北海道 has no form without its last character
      {"ながいながい県市", 4, "ながいながい県"},  // longer than eight bytes
      {"ながいながい件", 4, "ながいながい"},      // differs after the first eight bytes
      {"ながいなが", none, ""},
  };
  for (const auto& c : cases) {
    const PrefectureNames::Written written = prefectures.AtStart(FoldPlaceName(S(c.address)));
    EXPECT_EQ(written.prefecture, c.prefecture) << c.address;
    EXPECT_EQ(written.length, S(c.taken).size()) << c.address;
  }
}

TEST(PrefectureNames, IndexOfANameAsInTheData) {
  std::vector<std::string> names;
  for (const char* n : {"北海道", "東京都", "ながいながい県", "東京都", ""}) names.push_back(S(n));
  const PrefectureNames prefectures(names);
  constexpr size_t none = PrefectureNames::npos;
  const std::pair<const char*, size_t> cases[] = {
      {"北海道", 0}, {"東京都", 1},  // the first of a name given twice
      {"ながいながい県", 2}, {"", 4},
      {"ながいながい件", none},  // differs after the first eight bytes
      {"東京", none}, {"東京都庁", none}, {"大阪府", none},
  };
  for (const auto& [name, index] : cases) EXPECT_EQ(prefectures.IndexOf(S(name)), index) << name;
}

TEST(TolerantMatch, Levels) {
  const PrefectureNames prefectures = Prefectures();
  struct Case {
    const char* prefecture;
    const char* city;
    const char* town;  // "≪" for the unspecifiable town area
    const char* address;
    bool matchPrefecture;
    int level;
  };
  const Case cases[] = {
      // the prefecture left out, or written without 都/府/県
      {"東京都", "府中市", "宮町", "府中市宮町1-2", true, 4},
      {"東京都", "府中市", "宮町", "東京府中市宮町1-2", true, 4},
      {"東京都", "府中市", "宮町", "東京都府中市宮町1-2", true, 4},
      {"京都府", "京都市北区", "紫野", "京都市北区紫野", true, 4},
      {"京都府", "京都市北区", "紫野", "京都府京都市北区紫野", true, 4},
      {"京都府", "京都市北区", "紫野", "京都京都市北区紫野", true, 4},
      // 郡 left out
      {"和歌山県", "東牟婁郡串本町", "串本", "和歌山県串本町串本1", true, 4},
      {"岐阜県", "不破郡関ケ原町", "関ケ原", "岐阜県関ヶ原町関が原", true, 4},
      {"和歌山県", "東牟婁郡串本町", "串本", "串本町串本1", true, 4},
      // a designated city's ward without the city, with or without the prefecture
      {"北海道", "札幌市中央区", "北二条西", "中央区北２条西3", true, 4},
      {"北海道", "札幌市中央区", "北二条西", "北海道中央区北２条西3", true, 4},
      {"北海道", "札幌市中央区", "北二条西", "北海道 札幌市 中央区 北2条西3", true, 4},
      // numbers and variant forms in the town area
      {"岩手県", "花巻市", "十二丁目", "花巻市12丁目1", true, 4},
      {"宮城県", "仙台市若林区", "荒井", "宮城県仙台市 若林区荒井", true, 4},
      // unspecifiable town area once the city is found; an empty town area matches
      {"北海道", "札幌市中央区", "≪", "中央区南1条", true, 3},
      {"東京都", "府中市", "", "府中市", true, 4},
      // a written prefecture that differs fails, also in front of a namesake city
      {"東京都", "府中市", "宮町", "広島県府中市宮町", true, 1},
      {"東京都", "府中市", "宮町", "大阪府府中市宮町", true, 0},
      {"東京都", "府中市", "宮町", "大阪府府中市宮町", false, 4},
      // ... unless the address starts with the candidate's city (北海道福島町 after "福島")
      {"北海道", "松前郡福島町", "福島", "福島町福島1", true, 4},
      // a city that differs, and namesakes of a designated city's ward
      {"東京都", "府中市", "宮町", "調布市宮町", true, 1},
      {"北海道", "札幌市北区", "北七条西", "北区赤羽1", true, 2},
      {"北海道", "札幌市北区", "北七条西", "大阪市北区北七条西", true, 0},  // 大阪: a prefecture
      {"大阪府", "大阪市北区", "梅田", "名古屋市北区梅田", true, 1},
      {"東京都", "北区", "赤羽", "札幌市北区赤羽", true, 1},
      // 大字 or 字 put inside the town area, as addresses keep them
      {"福島県", "伊達市", "保原町西町", "伊達市保原町字西町1", true, 4},
      {"佐賀県", "佐賀市", "鍋島町八戸溝", "佐賀市鍋島町大字八戸溝123", true, 4},
      {"佐賀県", "佐賀市", "鍋島町八戸溝", "佐賀市鍋島町大字森田123", true, 2},  // another 大字
      {"東京都", "府中市", "宮町", "府中市宮字町", true, 4},
      {"東京都", "府中市", "宮町", "府中市宮大町", true, 2},   // only 大字 and 字
      {"東京都", "府中市", "宮町", "府中市宮町字", true, 4},
      {"東京都", "府中市", "十字町", "府中市十字町1", true, 4},  // a 字 of the town's own
      {"東京都", "府中市", "十字町", "府中市十町1", true, 2},
      // the town area stays strict
      {"東京都", "府中市", "宮町", "府中市宮西町", true, 2},
      {"岩手県", "花巻市", "十二丁目", "花巻市13丁目", true, 2},
      // the city must stand at the start or right after the prefecture
      {"東京都", "府中市", "宮町", "住所府中市宮町", true, 1},
  };
  for (const auto& c : cases) {
    FoldedCandidate candidate;
    candidate.prefecture = prefectures.IndexOf(S(c.prefecture));
    const CityForms city = MakeCityForms(FoldPlaceName(S(c.city)));
    candidate.city = &city;
    candidate.unspecifiable = std::string_view(c.town) == "≪";
    const std::string town = candidate.unspecifiable ? "" : FoldPlaceName(S(c.town));
    candidate.town = town;
    EXPECT_EQ(TolerantMatch(FoldPlaceName(S(c.address)), candidate, prefectures, c.matchPrefecture),
              c.level)
        << c.address << " / " << c.prefecture << c.city << c.town;
  }
}

// The index of a few lines; reference, when given, gets the same lines.
SuggestionIndex SmallIndex(test::SuggestionReference* reference = nullptr) {
  SuggestionIndex index;
  const char* lines[][4] = {
      {"東京都", "1830000", "府中市", "以下に掲載がない場合"},
      {"東京都", "1830023", "府中市", "宮町"},
      {"東京都", "1830022", "府中市", "宮西町"},
      {"東京都", "1140000", "北区", "以下に掲載がない場合"},
      {"東京都", "1150045", "北区", "赤羽"},
      {"広島県", "7260000", "府中市", "以下に掲載がない場合"},
      {"広島県", "7260005", "府中市", "府中町"},
      {"北海道", "0010000", "札幌市北区", "以下に掲載がない場合"},
      {"北海道", "0010010", "札幌市北区", "北十条西（１～４丁目）"},
      {"北海道", "0010011", "札幌市北区", "北十条西（５～１１丁目）"},
      {"大阪府", "5300001", "大阪市北区", "梅田"},
      {"京都府", "6038001", "京都市北区", "上賀茂（石計町、岡本口町、"},
      {"京都府", "6038001", "京都市北区", "梅田町）"},
      {"和歌山県", "6493503", "東牟婁郡串本町", "串本"},
      {"東京都", "1830046", "府中市", "西原町新田浜辺"},  // longer than eight bytes
      {"東京都", "1830047", "府中市", "西原町"},
      {"東京都", "18300", "府中市", "短番町"},            // a code that is not seven digits
      {"東京都", "1830023", "府中市", "宮町"},            // a code that comes back later
      {"東京都", "1000001", "ながいながいながい市", "宮町"},  // cities longer than sixteen bytes,
      {"東京都", "1000002", "ながいながいながう市", "宮町"},  // differing after them
  };
  for (const auto& l : lines) {
    index.Add(S(l[0]), l[1], S(l[2]), S(l[3]));
    if (reference != nullptr) reference->Add(S(l[0]), l[1], S(l[2]), S(l[3]));
  }
  index.Finish();
  return index;
}

TEST(SuggestionIndex, CodesOfTheWrittenAddress) {
  test::SuggestionReference reference;
  const SuggestionIndex index = SmallIndex(&reference);
  EXPECT_EQ(index.LineCount(), 20u);
  struct Case {
    const char* address;
    const char* codes;
  };
  const Case cases[] = {
      {"東京都府中市宮町1-2", "183-0023"},
      {"府中市宮西町3", "183-0022"},          // the longer name written right after the city
      {"府中市", ""},                         // two cities, no town area: nothing certain
      {"府中市府中町1", "726-0005"},
      {"東京都府中市府中町1", "183-0000"},     // the city's code for towns not listed
      {"広島県府中市府中町1", "726-0005"},
      {"大阪府府中市宮町", ""},               // the written prefecture has no such city
      {"北区赤羽2-1", "115-0045"},
      {"北区北10条西3", "001-0010／001-0011"},  // every code of the town area
      {"北区梅田1", "530-0001"},
      {"京都市北区梅田町", ""},               // a continued line adds no town area
      {"串本町串本1", "649-3503"},
      {"和歌山串本町串本", "649-3503"},
      {"", ""},
      {"東京都", ""},
      {"東京都府中市1-2宮町", "183-0023"},      // the town area further on
      {"府中市西原町新田浜辺1", "183-0046"},
      {"府中市西原町新田浜1", "183-0047"},      // differs after the first eight bytes
      {"府中市宮字西町3", "183-0022"},          // 字 or 大字 inside the town area's name
      {"東京都府中市宮大字町1", "183-0023"},
      {"府中市短番町", "18300"},
      {"ながいながいながい市宮町", "100-0001"},
      {"東京ながいながいながう市宮町", "100-0002"},
      {"ながいながいなが市宮町", ""},
  };
  SuggestionIndex::Scratch scratch;  // one for all the cases, as a checker keeps it
  for (const auto& c : cases) {
    const std::string folded = FoldPlaceName(S(c.address));
    EXPECT_EQ(U(FormatSuggestedCodes(index.Suggest(folded))), c.codes) << c.address;
    EXPECT_EQ(index.Suggest(folded), reference.Suggest(folded)) << c.address;
    // As the checker writes the column: appended to the outcome so far.
    std::string outcome = "x,";
    index.AppendSuggestion(folded, index.Prefectures().AtStart(folded), outcome, scratch);
    EXPECT_EQ(U(outcome), std::string("x,") + c.codes) << c.address;
  }
}

TEST(SuggestionIndex, FormatsCodes) {
  EXPECT_EQ(U(FormatSuggestedCodes({})), "");
  EXPECT_EQ(U(FormatSuggestedCodes({"1830023"})), "183-0023");
  EXPECT_EQ(U(FormatSuggestedCodes({"1830023", "7260005"})), "183-0023／726-0005");
  EXPECT_EQ(U(FormatSuggestedCodes({"12"})), "12");
}

std::unique_ptr<ProgramFolder> TolerantData() {
  return std::make_unique<ProgramFolder>(std::initializer_list<test::PostalLine>{
      {"1830000", "東京都", "府中市", "以下に掲載がない場合"},
      {"1830023", "東京都", "府中市", "宮町"},
      {"1830031", "東京都", "府中市", "八坂"},
      {"1830032", "東京都", "府中市", "八坂菖蒲"},
      {"7260005", "広島県", "府中市", "府中町"},
      {"0010010", "北海道", "札幌市北区", "北十条西（１～４丁目）"},
      {"0600000", "北海道", "札幌市中央区", "以下に掲載がない場合"},
      {"1150045", "東京都", "北区", "赤羽"},
      {"6493503", "和歌山県", "東牟婁郡串本町", "串本"},
  });
}

TEST(CheckRecordTolerant, OutcomesWithSuggestedCodes) {
  auto folder = TolerantData();
  RecordingSink sink;
  test::SingleRunProgram program(folder->path(), sink);
  struct Case {
    MatchMode mode;
    std::array<const char*, 5> fields;
    const char* strict;
    const char* tolerant;
  };
  const Case cases[] = {
      {MatchMode::All, {"1830023", "東京都府中市宮町1"}, "東京都府中市宮町,ＯＫ！", "東京都府中市宮町,ＯＫ！,"},
      {MatchMode::All, {"1830023", "府中市宮町1"}, "東京都府中市宮町,住所アンマッチ！", "東京都府中市宮町,ＯＫ！,"},
      {MatchMode::All, {"1830023", "東京都", "府中市", "宮町"}, "東京都府中市宮町,ＯＫ！", "東京都府中市宮町,ＯＫ！,"},
      {MatchMode::All, {"6493503", "和歌山県串本町串本"}, "和歌山県東牟婁郡串本町串本,住所アンマッチ！", "和歌山県東牟婁郡串本町串本,ＯＫ！,"},
      {MatchMode::All, {"0010010", "北区北10条西2"}, "北海道札幌市北区北十条西（１～４丁目）,住所アンマッチ！", "北海道札幌市北区北十条西（１～４丁目）,ＯＫ！,"},
      // namesakes and wrong codes stay flagged, with the code of the written address
      {MatchMode::All, {"0010010", "北区赤羽1"}, "北海道札幌市北区北十条西（１～４丁目）,住所アンマッチ！", "北海道札幌市北区北十条西（１～４丁目）,住所アンマッチ！,115-0045"},
      {MatchMode::All, {"7260005", "府中市宮町"}, "広島県府中市府中町,住所アンマッチ！", "広島県府中市府中町,住所アンマッチ！,183-0023"},
      {MatchMode::All, {"1830023", "広島県府中市府中町"}, "東京都府中市宮町,住所アンマッチ！", "東京都府中市宮町,住所アンマッチ！,726-0005"},
      // a town area found by folding yields to a longer one of another code (八坂 in 八坂菖蒲)
      {MatchMode::All, {"1830032", "府中市八阪菖蒲1"}, "東京都府中市八坂菖蒲,住所アンマッチ！", "東京都府中市八坂菖蒲,ＯＫ！,"},
      {MatchMode::All, {"1830031", "府中市八阪菖蒲1"}, "東京都府中市八坂,住所アンマッチ！", "東京都府中市八坂,住所アンマッチ！,183-0032"},
      {MatchMode::All, {"1830031", "府中市八阪1"}, "東京都府中市八坂,住所アンマッチ！", "東京都府中市八坂,ＯＫ！,"},
      // 一部を除きＯＫ！ and 住所変換エラー！ get suggestions too
      {MatchMode::All, {"183", "府中市宮町1"}, "？,住所変換エラー！", "？,住所変換エラー！,183-0023"},
      // the city's code for towns not listed is never suggested for a code of the city the
      // address names (it would only be less exact), only where the code is of another city or
      // exists nowhere
      {MatchMode::All, {"0600000", "中央区南1条"}, "北海道札幌市中央区≪町域名の特定不可≫,住所アンマッチ！", "北海道札幌市中央区≪町域名の特定不可≫,一部を除きＯＫ！,"},
      {MatchMode::All, {"1830023", "東京都府中市本町1"}, "東京都府中市宮町,住所アンマッチ！", "東京都府中市宮町,住所アンマッチ！,"},
      {MatchMode::All, {"7260005", "東京都府中市本町1"}, "広島県府中市府中町,住所アンマッチ！", "広島県府中市府中町,住所アンマッチ！,183-0000"},
      {MatchMode::All, {"1830099", "東京都府中市本町1"}, "？,住所変換エラー！", "？,住所変換エラー！,183-0000"},
      {MatchMode::All, {"9999999", "北区赤羽"}, "？,住所変換エラー！", "？,住所変換エラー！,115-0045"},
      {MatchMode::All, {"", ""}, "？,住所変換エラー！", "？,住所変換エラー！,"},
      // skip-prefecture: a written prefecture is passed over; no matching: only conversion
      {MatchMode::SkipPrefecture, {"1830023", "広島県府中市宮町"}, "東京都府中市宮町,ＯＫ！", "東京都府中市宮町,ＯＫ！,"},
      {MatchMode::SkipPrefecture, {"6493503", "広島県串本町串本"}, "和歌山県東牟婁郡串本町串本,住所アンマッチ！", "和歌山県東牟婁郡串本町串本,ＯＫ！,"},
      {MatchMode::NoMatching, {"1830023", "広島県府中市府中町"}, "東京都府中市宮町,ＯＫ！", "東京都府中市宮町,ＯＫ！,"},
  };
  for (bool tolerant : {false, true, false}) {
    program.SetTolerant(tolerant);
    EXPECT_EQ(program.Tolerant(), tolerant);
    for (const auto& c : cases) {
      program.SetMatchModeOverride(c.mode);
      const auto& f = c.fields;
      EXPECT_EQ(U(program.CheckRecord(nullptr, Record(f[0], f[1] ? f[1] : "", f[2] ? f[2] : "",
                                                      f[3] ? f[3] : "", f[4] ? f[4] : ""))),
                tolerant ? c.tolerant : c.strict)
          << f[0] << " " << f[1] << " tolerant " << tolerant;
    }
  }
  EXPECT_TRUE(sink.shown.empty());
}

TEST(CheckRecordTolerant, BusinessCodesTakePartWhenTheirSettingIsOn) {
  ProgramFolder folder{{"1000005", "東京都", "千代田区", "丸の内"},
                       {"1150045", "東京都", "北区", "赤羽"}};
  test::WriteBytes(folder.Data("JIGYOSYO.CSV"),
                   S("13101,\"ｶﾌﾞ ﾃｽﾄ\",\"株式会社　テスト\",\"東京都\",\"千代田区\",\"丸の内\","
                     "\"１丁目１－１\",\"1008799\",\"100  \",\"銀座\",0,0,0\r\n"));
  RecordingSink sink;
  test::SingleRunProgram program(folder.path(), sink);
  program.SetMatchModeOverride(MatchMode::All);
  program.SetTolerant(true);
  auto check = [&](const char* code, const char* address) {
    return U(program.CheckRecord(nullptr, Record(code, address)));
  };
  // Off: the business code does not convert, and only the area's code is suggested.
  EXPECT_EQ(check("1008799", "千代田区丸の内１丁目１－１"), "？,住所変換エラー！,100-0005");
  ASSERT_TRUE(program.SetBusinessCodes(true));
  // On: the business's address is matched tolerantly, and suggested when written in full.
  EXPECT_EQ(check("1008799", "千代田区丸の内１丁目１－１"),
            "東京都千代田区丸の内１丁目１－１,ＯＫ！,");
  EXPECT_EQ(check("1150045", "千代田区丸の内１丁目１－１"),
            "東京都北区赤羽,住所アンマッチ！,100-8799");
  EXPECT_EQ(check("1150045", "千代田区丸の内２丁目"), "東京都北区赤羽,住所アンマッチ！,100-0005");
  program.SetBusinessCodes(false);
  EXPECT_EQ(check("1150045", "千代田区丸の内１丁目１－１"),
            "東京都北区赤羽,住所アンマッチ！,100-0005");
  EXPECT_TRUE(sink.shown.empty());
}

TEST(CheckRecordTolerant, MissingWorkFilesAreReported) {
  auto folder = TolerantData();
  RecordingSink sink;
  test::SingleRunProgram program(folder->path(), sink);
  test::RemoveWorkFolderContents(program.WorkFolder());
  program.SetTolerant(true);
  EXPECT_EQ(U(program.CheckRecord(nullptr, Record("1830023", "府中市宮町"))), "例外発生！");
  ASSERT_EQ(sink.shown.size(), 1u);
}

TEST(TownWrittenForms, FormsOfATownArea) {
  struct Case {
    const char* town;
    std::vector<const char*> forms;
  };
  const Case cases[] = {
      {"中央町", {"中央"}},
      {"栄町", {}},                            // a stem of one character is not a name
      {"一番町", {"１番丁"}},  // not 一番, nor １－: a number alone is any block number
      {"東三番丁", {"東３番町", "東参番町", "東参番丁"}},
      {"緑丘三番町", {"緑丘３番丁", "緑丘３－", "緑丘３ー", "緑丘参番町", "緑丘参番丁"}},
      {"一条", {}},
      {"一番丁", {"１番町"}},
      {"北三条西", {"北３西"}},
      {"平岸二条", {"平岸２－", "平岸２ー"}},
      {"鍋島町八戸溝", {"鍋島８戸溝", "８戸溝"}},
      {"大町東", {}},                          // one character after the 町
      {"本町一丁目", {}},                      // a block number after it
      {"上村下田", {"上下田", "下田"}},
      {"宮", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> forms;
    for (const std::string& form : WrittenTownForms(FoldPlaceName(S(c.town))))
      forms.push_back(U(form));
    EXPECT_EQ(forms, std::vector<std::string>(c.forms.begin(), c.forms.end())) << c.town;
  }
}

TEST(TownWrittenForms, NumbersAfterAPlaceAndFloors) {
  struct Case {
    const char* town;
    bool parsed;
    const char* place;
    uint32_t first, last;
  };
  const Case numbered[] = {
      {"境町の次に番地がくる場合", true, "境町", 0, UINT32_MAX},
      {"琴平町の次に１～４２６番地がくる場合", true, "琴平町", 1, 426},
      {"小菅村の次に６６４番地以降がくる場合", true, "小菅村", 664, UINT32_MAX},
      {"境町", false, "", 0, 0},
      {"の次に番地がくる場合", false, "", 0, 0},
      {"琴平町の次に４２６～１番地がくる場合", false, "", 0, 0},
  };
  for (const auto& c : numbered) {
    const std::string folded = FoldPlaceName(S(c.town));
    const auto parsed = ParseNumberAfterPlace(folded);
    ASSERT_EQ(parsed.has_value(), c.parsed) << c.town;
    if (!parsed) continue;
    EXPECT_EQ(U(std::string(parsed->place)), U(FoldPlaceName(S(c.place))));
    EXPECT_EQ(parsed->first, c.first);
    EXPECT_EQ(parsed->last, c.last);
  }
  EXPECT_EQ(BuildingFloor(S("中央アエル（１１階）")), 11u);
  EXPECT_EQ(BuildingFloor(S("中央アエル（地階・階層不明）")), 0u);
  EXPECT_EQ(BuildingFloor(S("中央（次のビルを除く）")), std::nullopt);
  EXPECT_EQ(BuildingFloor(S("大通西（１～１９丁目）")), std::nullopt);
  struct Written {
    const char* address;
    std::optional<uint32_t> floor;
  };
  const Written written[] = {
      {"アエル11F", 11},      {"アエル１１階", 11}, {"アエル 11f", 11}, {"アエル地下1階", 0},
      {"アエルB1F", 0},       {"アエル1201号", std::nullopt},         {"アエル", std::nullopt},
      {"1-3-1アエル7階", 7},
  };
  for (const auto& w : written)
    EXPECT_EQ(WrittenFloor(FoldPlaceName(S(w.address)), 0), w.floor) << w.address;
}

// Town areas in the forms lists write them, accepted where one town area of the city can be meant
// and flagged (with the right code suggested) where another is, or another floor or number.
TEST(CheckRecordTolerant, TownsWrittenInOtherForms) {
  ProgramFolder folder{
      {"0600003", "北海道", "札幌市中央区", "北三条西（１～１９丁目）"},
      {"0600004", "北海道", "札幌市中央区", "北三条東"},
      {"0620932", "北海道", "札幌市豊平区", "平岸二条"},
      {"0620933", "北海道", "札幌市豊平区", "平岸三条"},
      {"0510011", "北海道", "室蘭市", "中央町"},
      {"0510012", "北海道", "室蘭市", "中央通"},
      {"0510013", "北海道", "室蘭市", "栄町"},
      {"9800811", "宮城県", "仙台市青葉区", "一番町"},
      {"8600081", "熊本県", "熊本市中央区", "京町本丁"},  // a code of two wards' towns
      {"8600081", "熊本県", "熊本市西区", "京町本丁"},
      {"8600078", "熊本県", "熊本市中央区", "京町"},
      {"9800021", "宮城県", "仙台市青葉区", "中央（次のビルを除く）"},
      {"9806190", "宮城県", "仙台市青葉区", "中央アエル（地階・階層不明）"},
      {"9806111", "宮城県", "仙台市青葉区", "中央アエル（１１階）"},
      {"9806112", "宮城県", "仙台市青葉区", "中央アエル（１２階）"},
      {"3060433", "茨城県", "猿島郡境町", "境町の次に番地がくる場合"},
      {"7660002", "香川県", "仲多度郡琴平町", "琴平町の次に１～４２６番地がくる場合（川東）"},
      {"7660001", "香川県", "仲多度郡琴平町", "琴平町の次に４２７番地以降がくる場合（川西）"},
      {"8490932", "佐賀県", "佐賀市", "鍋島町八戸溝"},
      {"8490935", "佐賀県", "佐賀市", "八戸溝"},
      {"8490936", "佐賀県", "佐賀市", "鍋島町森田"},
      {"8490937", "佐賀県", "佐賀市", "兵庫町森田"},  // 森田 alone names no one town
      {"8490938", "佐賀県", "佐賀市", "鍋島"},        // also the old 町 in front of others
      {"2300054", "神奈川県", "横浜市鶴見区", "大黒ふ頭"},
      {"2300053", "神奈川県", "横浜市鶴見区", "大黒町"},
      {"6210031", "京都府", "亀岡市", "ひえ田野町太田"},
      {"6210033", "京都府", "亀岡市", "ひえ田野町佐伯"},
      {"3400824", "埼玉県", "八潮市", "垳"},
      {"3400823", "埼玉県", "八潮市", "柳之宮"},
      {"7094257", "岡山県", "美作市", "田渕"},
  };
  RecordingSink sink;
  test::SingleRunProgram program(folder.path(), sink);
  program.SetMatchModeOverride(MatchMode::All);
  program.SetTolerant(true);
  struct Case {
    const char* code;
    const char* address;
    const char* verdictAndSuggestion;
  };
  const Case cases[] = {
      // 条 and 番町 towns by their numbers, 町 and 丁 swapped, the final 町 left out
      {"0600003", "札幌市中央区北3西4", "ＯＫ！,"},
      {"0600004", "札幌市中央区北3西4", "住所アンマッチ！,060-0003"},
      {"0620932", "北海道札幌市豊平区平岸2-5", "ＯＫ！,"},
      {"0620933", "北海道札幌市豊平区平岸2-5", "住所アンマッチ！,062-0932"},
      {"9800811", "仙台市青葉区一番丁1-1", "ＯＫ！,"},
      {"9800811", "仙台市青葉区壱番町1-1", "ＯＫ！,"},
      {"8600081", "熊本県熊本市中央区京町本町3-14", "ＯＫ！,"},
      {"0510011", "室蘭市中央1-2", "ＯＫ！,"},
      {"0510011", "室蘭市中央通1-2", "住所アンマッチ！,051-0012"},
      {"0510013", "室蘭市栄1-2", "住所アンマッチ！,"},
      // a leading old 町 left out, where only one town area can be meant
      {"8490932", "佐賀市鍋島八戸溝123", "ＯＫ！,"},
      {"8490932", "佐賀市八戸溝123", "住所アンマッチ！,849-0935"},
      {"8490936", "佐賀市鍋島森田1", "ＯＫ！,"},
      {"8490936", "佐賀市森田1", "住所アンマッチ！,"},
      {"8490932", "佐賀市鍋島1-2", "住所アンマッチ！,849-0938"},  // the town 鍋島 with its block
      // a number right after the place, in its range
      {"3060433", "茨城県猿島郡境町123", "ＯＫ！,"},
      {"3060433", "茨城県境町大字長井戸1", "住所アンマッチ！,"},
      {"7660002", "香川県琴平町100", "ＯＫ！,"},
      {"7660002", "香川県琴平町500", "住所アンマッチ！,766-0001"},
      {"7660001", "香川県琴平町500", "ＯＫ！,"},
      // a building's floor after its 番地 and name (also in half-width kana); the code of the
      // written floor is suggested, and the floor must agree where the name is written whole
      {"9806112", "仙台市青葉区中央1-3-1 アエル12階", "ＯＫ！,"},
      {"9806111", "仙台市青葉区中央1-3-1 ｱｴﾙ 11F", "ＯＫ！,"},
      {"9806112", "仙台市青葉区中央1-3-1 ｱｴﾙ 11F", "住所アンマッチ！,980-6111"},
      {"9806190", "仙台市青葉区中央1-3-1 アエル", "ＯＫ！,"},
      {"9806190", "仙台市青葉区中央1-3-1 アエル地下1階", "ＯＫ！,"},
      {"9806112", "仙台市青葉区中央アエル12F", "ＯＫ！,"},
      {"9806111", "仙台市青葉区中央アエル12F", "住所アンマッチ！,980-6112"},
      {"9806190", "仙台市青葉区中央1-3-1 アエル11階", "住所アンマッチ！,980-6111"},
      // a kanji where the postal data writes kana (大黒ふ頭, ひえ田野町), a rare kanji in kana (垳)
      {"2300054", "神奈川県横浜市鶴見区大黒埠頭1-1", "ＯＫ！,"},
      {"6210031", "京都府亀岡市稗田野町太田1", "ＯＫ！,"},
      {"3400824", "埼玉県八潮市がけ1-2", "ＯＫ！,"},
      {"3400824", "八潮市大字ガケ1-2", "ＯＫ！,"},
      {"7094257", "岡山県美作市田ぶち1", "ＯＫ！,"},  // voiced inside a name (渕 is ふち)
      // another town's code (the right one suggested), a common kanji or a reading of one kana
      // for a kanji, another kanji
      {"6210033", "京都府亀岡市稗田野町太田1", "住所アンマッチ！,621-0031"},
      {"2300054", "横浜市鶴見区大黒町1", "住所アンマッチ！,230-0053"},
      {"2300053", "横浜市鶴見区大黒埠頭1", "住所アンマッチ！,230-0054"},
      {"2300054", "横浜市鶴見区大黒ふとう1", "住所アンマッチ！,"},
      {"2300054", "横浜市鶴見区大黒ふと1", "住所アンマッチ！,"},
      {"2300054", "横浜市鶴見区大黒港頭1", "住所アンマッチ！,"},
      {"3400824", "八潮市柳之宮1", "住所アンマッチ！,340-0823"},
  };
  for (const auto& c : cases) {
    const std::string outcome = U(program.CheckRecord(nullptr, Record(c.code, c.address)));
    EXPECT_EQ(outcome.substr(outcome.find(',') + 1), c.verdictAndSuggestion)
        << c.code << " " << c.address;
  }
  EXPECT_TRUE(sink.shown.empty());
}

// No two different town areas of one city, and no two cities of one prefecture, of the real postal
// data fold to the same name, but for the one pair that only 之/の tells apart.
TEST(RealPostalData, VariantFormsKeepPlaceNamesApart) {
  NORVEN_REQUIRE_REAL_DATA();
  std::map<std::string, std::map<std::string, std::set<std::string>>> towns;  // city -> fold -> names
  std::map<std::string, std::map<std::string, std::set<std::string>>> cities;
  CommaFields fields;
  ForEachFileLine(test::RealDataFolder() / "data" / "KEN_ALL.CSV", [&](std::string_view line) {
    fields.Split(line);
    ASSERT_GE(fields.size(), 9u);
    const std::string city(fields[7]), town = CutTownName(fields[8]);
    towns[std::string(fields[6]) + city][FoldPlaceName(town)].insert(town);
    cities[std::string(fields[6])][FoldPlaceName(city)].insert(city);
  });
  std::vector<std::string> together;
  for (const auto* group : {&towns, &cities})
    for (const auto& [place, folds] : *group)
      for (const auto& [folded, names] : folds)
        if (names.size() > 1) {
          std::string text = U(place) + ":";
          for (const std::string& n : names) text.append(" ").append(U(n));
          together.push_back(text);
        }
  EXPECT_EQ(together, std::vector<std::string>{"愛知県清須市: 西枇杷島町日の出 西枇杷島町日之出"});
}

// The index gives what the plain working out gives for addresses made from the real data as people
// write them: whole, without the prefecture, the town without its city, with a number between
// city and town, the town alone, and the city alone.
TEST(RealPostalData, SuggestionsAsThePlainWorkingOutGivesThem) {
  NORVEN_REQUIRE_REAL_DATA();
  SuggestionIndex index;
  test::SuggestionReference reference;
  std::vector<std::string> addresses;
  CommaFields fields;
  size_t line = 0;
  ForEachFileLine(test::RealDataFolder() / "data" / "KEN_ALL.CSV", [&](std::string_view text) {
    fields.Split(text);
    index.Add(fields[6], fields[2], fields[7], fields[8]);
    reference.Add(fields[6], fields[2], fields[7], fields[8]);
    if (line++ % 40 != 0) return;
    const std::string pref(fields[6]), city(fields[7]), town = CutTownName(fields[8]);
    for (const std::string& address :
         {pref + city + town + "1-2", city + town, pref + town, city + S("１２") + town, town,
          pref + city})
      addresses.push_back(FoldPlaceName(address));
  });
  index.Finish();
  ASSERT_GT(addresses.size(), 18000u);
  size_t differ = 0, suggested = 0;
  std::vector<std::string> examples;
  for (const std::string& address : addresses) {
    const std::vector<std::string> got = index.Suggest(address);
    suggested += got.empty() ? 0 : 1;
    if (got == reference.Suggest(address)) continue;
    if (++differ <= 3) examples.push_back(U(address));
  }
  EXPECT_EQ(differ, 0u) << ::testing::PrintToString(examples);
  EXPECT_GT(suggested, addresses.size() / 2);
}

}  // namespace
}  // namespace norven
