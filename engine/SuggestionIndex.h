#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/PlaceNameFolding.h"
#include "platform/OpenTable.h"
#include "engine/TolerantMatch.h"

namespace norven {

// The postal data by city and town, to find the postal codes of a written address from the
// address alone (推定郵便番号). Lines are added in the order of the postal data.
class SuggestionIndex {
 public:
  // One line of the postal data: prefecture, code, city and town area (cp932, as in the file).
  void Add(std::string_view prefecture, std::string_view code, std::string_view city,
           std::string_view town);
  // Called once after the last line.
  void Finish();

  // Room a lookup reuses from one address to the next: whoever looks up many (a checker) keeps
  // one, a thread's own. Defined below.
  struct Scratch;

  // The codes whose prefecture + city + town area the folded address (FoldPlaceName) matches by
  // the tolerant rules, each once, in the order of the postal data. When the city is found but no
  // town area, the city's code for towns not listed (以下に掲載がない場合), if the city is the only
  // one found.
  std::vector<std::string> Suggest(std::string_view foldedAddress) const;
  // Whether the city's code for towns not listed may stand in when no town area is found. It is
  // withheld for a record whose own code belongs to the city the address names: that code is
  // then one of the city's towns, which the city-wide code would only make less exact.
  enum class UnlistedTowns { Offered, Withheld };
  // The same as the 推定郵便番号 column shows them (FormatSuggestedCodes), appended to out;
  // written: Prefectures().AtStart(foldedAddress), which the caller has already found.
  void AppendSuggestion(std::string_view foldedAddress, PrefectureNames::Written written,
                        std::string& out, Scratch& scratch,
                        UnlistedTowns unlisted = UnlistedTowns::Offered) const;

  // The longest town area (by name or by another form that only it has, WrittenTownForms) that
  // stands right after the city the address names, and whether it has the code (seven digits):
  // a town area longer than the one the tolerant match found there (八坂菖蒲 where 八坂 was
  // matched) has other codes; one written in another form may have the record's.
  enum class TownFound { None, OfTheCode, OfOtherCodes };
  TownFound TownRightAfterCity(std::string_view foldedAddress, PrefectureNames::Written written,
                               std::string_view code, Scratch& scratch) const;

  const PrefectureNames& Prefectures() const { return prefectureNames_; }
  size_t LineCount() const { return lines_; }

 private:
  // A code by number and value. The number follows the data (a new one each time a line's code
  // differs from the line before), so that suggestions keep its order; the value of a code of
  // seven digits is the code as a number, of any other kOddCode + its place in oddCodes_, so that
  // equal codes have equal values.
  struct Code {
    uint32_t number, value;
  };
  static constexpr uint32_t kOddCode = 0x80000000u;
  struct Town {
    std::string name;  // cut and folded
    // Its codes: most town areas have one, kept here so that the index needs no list for it.
    Code firstCode{UINT32_MAX, 0};
    std::vector<Code> moreCodes;
  };
  // A city and its prefecture, as a form's list holds it, and the first characters of its town
  // areas' names: bit FirstCharBit of each, so that most places after the city where none of
  // its towns can start are passed over without a lookup.
  struct CityRef {
    uint32_t city, prefecture;
    uint64_t townFirsts;
  };
  // A city form in the open-addressing table that Suggest looks forms up in (a power of two of
  // slots, at most half full). The first sixteen bytes of the text and the first city are in the
  // slot itself: most lookups read nothing else.
  struct Form {
    uint64_t head[2] = {0, 0};
    uint32_t textBegin = 0, textLength = 0;  // in formText_; textLength 0: a free slot
    CityRef first{};                         // its first city
    uint32_t moreBegin = 0, moreCount = 0;   // any further cities, in formCities_
    bool Free() const { return textLength == 0; }
  };
  // The byte lengths of the forms starting with a character, in formLengths_, and the first of
  // them in the slot itself when they are short (nearly always), so that no more is read.
  struct FirstChar {
    static constexpr size_t kInline = 8;
    uint32_t key = UINT32_MAX;  // FirstCharKey; UINT32_MAX: a free slot
    uint32_t lengthsBegin = 0, lengthsCount = 0;
    uint8_t inlineCount = 0;  // lengths [0, inlineCount) are in lengths
    uint8_t lengths[kInline] = {};
    bool Free() const { return key == UINT32_MAX; }
  };
  // The town areas of one city whose names start with one character: key TownGroupKey; count
  // towns from townBlocks_[begin], each laid out as TownAt reads it, so that the towns and their
  // codes are read in one sweep of memory.
  struct TownGroup {
    uint64_t key = UINT64_MAX;  // UINT64_MAX: a free slot
    uint32_t begin = 0, count = 0;
    bool Free() const { return key == UINT64_MAX; }
  };
  // A town area in townBlocks_: its name and codes.
  struct TownView {
    std::string_view name;
    const uint32_t* codes;  // Code pairs: number, value
    uint32_t codeCount;
    const uint32_t* next;
  };
  // A floor of a building: the building's town area (中央アエル), cut and folded, its floor
  // (BuildingFloor), its code.
  struct Floor {
    std::string name;
    uint32_t floor;
    Code code;
  };
  struct City {
    size_t prefecture;
    std::string raw;  // as in the data
    CityForms forms;
    std::vector<Town> towns;  // while the index is made; then in townBlocks_
    // A high-rise building's floors, while the index is made; then in buildings_.
    std::vector<Floor> floors;
    std::vector<Code> notListedCodes;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };

  // A building of a city: the town area it stands in (中央), its name after it (アエル), and the
  // codes of its floors.
  struct Building {
    std::string town, house;
    std::vector<std::pair<uint32_t, Code>> floors;
  };
  void AddBuildings(City& city);
  // The codes of the floor written after a building the address names after its town area, in
  // scratch.buildingCodes (none when no floor is written).
  void BuildingCodes(std::string_view text, Scratch& scratch) const;
  static void AddCodeOnce(std::vector<Code>& codes, Code code);
  static void AddCodeOnce(Town& town, Code code);
  Code CodeOf(std::string_view code);
  std::string_view CodeText(uint32_t value, char (&digits)[7]) const;  // digits: room for it
  static TownView TownAt(const uint32_t* at);
  void AppendTown(std::string_view name, std::span<const Code> codes);
  // The town areas' other written forms (WrittenTownForms), each that one town area alone has,
  // no town area has as its name and none has as its old 町 or 村. They are made when an address
  // first needs them, for the towns of a city that start with one character (a TownGroup): the
  // forms of every town would cost more than most runs look up. Defined in
  // SuggestionIndexForms.cpp.
  struct FormEntry {
    std::string text;
    const uint32_t* town;  // in townBlocks_
  };
  struct CityYFormsSlot {
    std::once_flag made;
    std::vector<FormEntry> entries;
    std::vector<const uint32_t*> readingTowns;  // the towns MayBeWrittenByReadings
  };

  // The entries whose text no other town has, sorted by text, each text once.
  static std::vector<FormEntry> OnlyOnes(std::vector<FormEntry> found);
  // The forms of a city's towns that do not start as their town (八戸溝 of 鍋島町八戸溝).
  const std::vector<FormEntry>& CityYForms(uint32_t city) const;
  // The city's towns that an address may write with kanji for kana or kana for kanji.
  const std::vector<const uint32_t*>& CityReadingTowns(uint32_t city) const;
  // The forms that start with the group's character, of its towns and the city's others.
  const std::vector<FormEntry>& GroupForms(const TownGroup& group, uint32_t city) const;
  // The town of the longest written form that rest (the address right after the visited city)
  // starts with, if longer than bestLength (which it then becomes); nullptr if none.
  struct Visit;
  const uint32_t* LongestFormAt(const Visit& visit, std::string_view rest,
                                uint32_t& bestLength) const;
  // The same for the towns written with kanji for kana or kana for kanji (TownByReadingsAt);
  // bestLength is the length written.
  const uint32_t* LongestByReadingsAt(uint32_t city, std::string_view rest,
                                      uint32_t& bestLength) const;
  // A city found in the address, and where its name ends there; the rest is CollectTowns'.
  struct Visit {
    uint32_t city;
    size_t end;
    uint64_t townFirsts;  // as in CityRef
    uint64_t key = 0, hash = 0;
    bool probed = false;  // key and hash are set: its towns may start right after it
    const TownGroup* group = nullptr;
  };
  // The codes' values, in scratch.values.
  void SuggestedValues(std::string_view text, PrefectureNames::Written written, Scratch& scratch,
                       UnlistedTowns unlisted = UnlistedTowns::Offered) const;
  // The cities the address starts with (scratch.visits) and the codes of their towns it names
  // (scratch.found), as SuggestedValues takes them.
  void CollectCodes(std::string_view text, PrefectureNames::Written written,
                    Scratch& scratch) const;
  void CollectTowns(std::string_view text, Scratch& scratch) const;
  // A character start of the address and its FirstCharKey.
  struct Position {
    size_t at;
    uint16_t first;
  };
  // A place after a city where one of its towns may start.
  struct TownProbe {
    size_t at;
    uint64_t key, hash;
    const TownGroup* group;
  };
  const uint32_t* LongestTownAfter(std::string_view text, std::span<const Position> positions,
                                   const Visit& visit, std::vector<TownProbe>& probes) const;
  bool MayStartTown(uint64_t hash) const;
  const TownGroup* FindTownGroup(uint64_t key, uint64_t hash) const;
  void TakeLongestTown(std::string_view rest, const TownGroup& group, const uint32_t*& best,
                       uint32_t& bestLength) const;
  // A city form looked for at a position of an address: its length, its text's first sixteen
  // bytes (HeadOf, SecondHeadOf) and their FormHash.
  struct FormProbe {
    size_t length;
    uint64_t head, second, hash = 0;
  };
  const Form* FindForm(std::string_view text, const FormProbe& probe) const;
  const FirstChar* FindFirstChar(uint32_t key) const;

  std::vector<std::string> prefectureRaw_;
  PrefectureNames prefectureNames_;
  std::vector<City> cities_;
  std::unordered_map<std::string, uint32_t, Hash, std::equal_to<>> cityByKey_;  // prefecture, city
  // The cities of each city form. Where a city may start, only the lengths that a form with that
  // first character (FirstCharKey) has are looked up, shortest first.
  OpenTable<Form> forms_;
  std::string formText_;
  std::vector<CityRef> formCities_;
  OpenTable<FirstChar> firstChars_;
  std::vector<uint32_t> formLengths_;
  // Every city's town areas, by city and then by name, one entry per name. The towns are looked
  // for at every character after a city, and most characters start none of its towns: one bit
  // per city and first character (by a hash) says which may, before the groups are looked up.
  std::vector<uint32_t> townBlocks_;
  OpenTable<TownGroup> townGroups_;
  std::vector<uint64_t> townStarts_;
  // The codes of each city for towns not listed, read only when that city is all that is found.
  struct NotListed {
    uint32_t begin, count;  // in notListed_
  };
  std::vector<NotListed> cityNotListed_;
  std::vector<Code> notListed_;
  std::vector<Building> buildings_;
  struct TownRange {
    uint32_t begin, end;  // in townBlocks_
  };
  std::vector<TownRange> cityTowns_;  // by city
  std::vector<uint64_t> cityFormFirsts_;  // by city: what may start a form, as CityRef::townFirsts
  mutable std::vector<CityYFormsSlot> cityYForms_;  // by city, each made once
  // The groups' forms (GroupForms), each made once, the few a run needs: a table by group would
  // take more room than they.
  struct MadeGroupForms {
    std::mutex mutex;
    std::unordered_map<const TownGroup*, std::unique_ptr<std::vector<FormEntry>>> forms;
  };
  std::unique_ptr<MadeGroupForms> groupForms_ = std::make_unique<MadeGroupForms>();
  // The town areas named by the number after a place (ParseNumberAfterPlace): a few in the data.
  struct Numbered {
    uint32_t city;
    std::string town;  // cut and folded
    Code code;
  };
  std::vector<Numbered> numbered_;
  struct BuildingRange {
    uint32_t begin, count;  // in buildings_
  };
  std::vector<BuildingRange> cityBuildings_;  // by city
  std::vector<std::string> oddCodes_;
  std::unordered_map<std::string, uint32_t, Hash, std::equal_to<>> oddCodeValues_;
  uint32_t codeNumbers_ = 0;             // given so far (CodeOf)
  uint32_t lastCodeValue_ = UINT32_MAX;  // of the last line's code
  std::string lastCode_;
  size_t lastPrefecture_ = 0;
  uint32_t lastCity_ = UINT32_MAX;
  bool continued_ = false;  // the last line's town area opened "（" without closing it
  size_t lines_ = 0;
  std::string scratch_;
  FoldScratch foldScratch_;

 public:
  struct Scratch {
    std::vector<Code> found;
    std::vector<Code> foundAsWritten;  // with 大字/字 as written, beside those found without
    std::vector<Code> buildingCodes;
    std::vector<Visit> visits;  // the cities found, each once, and where they end
    std::vector<uint32_t> values;
    std::vector<FormProbe> formProbes;
    std::vector<Position> positions;
    std::vector<TownProbe> townProbes;
    bool rightAfterCityOnly = false;  // town areas right after the city only, none further on
  };
};

// Codes joined for the 推定郵便番号 column: NNN-NNNN, several separated by "／"; empty for none.
std::string FormatSuggestedCodes(const std::vector<std::string>& codes);

}  // namespace norven
