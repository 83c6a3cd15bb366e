#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

  // The codes whose prefecture + city + town area the folded address (FoldPlaceName) matches by
  // the tolerant rules, each once, in the order of the postal data. When the city is found but no
  // town area, the city's code for towns not listed (以下に掲載がない場合), if the city is the only
  // one found.
  std::vector<std::string> Suggest(std::string_view foldedAddress) const;

  const PrefectureNames& Prefectures() const { return prefectureNames_; }
  size_t LineCount() const { return lines_; }

 private:
  struct Town {
    std::string name;  // cut and folded
    // Its codes: most town areas have one, kept here so that the index needs no list for it.
    uint32_t firstCode = UINT32_MAX;
    std::vector<uint32_t> moreCodes;
  };
  // A town area of the finished index: its name in townText_, its codes.
  struct IndexedTown {
    uint64_t head;  // the name's first eight bytes (HeadOf), compared before the rest
    uint32_t textBegin, textLength;
    uint32_t firstCode;
    uint32_t moreBegin, moreCount;  // in moreCodes_
  };
  // The towns_ [begin, end) of one city whose names start with one character: key TownGroupKey.
  struct TownGroup {
    uint64_t key = UINT64_MAX;  // UINT64_MAX: a free slot
    uint32_t begin = 0, end = 0;
  };
  struct City {
    size_t prefecture;
    std::string raw;  // as in the data
    CityForms forms;
    std::vector<Town> towns;  // while the index is made; then in towns_
    std::vector<uint32_t> notListedCodes;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  // A city form of the flat table that Suggest looks forms up in: its text in formText_, its
  // cities in formCities_.
  struct Form {
    uint64_t hash = 0;
    uint32_t textBegin = 0, textLength = 0;  // textLength 0: a free slot
    uint32_t citiesBegin = 0, citiesCount = 0;
  };
  // The byte lengths of the forms starting with a character, in formLengths_.
  struct FirstChar {
    uint32_t key = UINT32_MAX;  // FirstCharKey; UINT32_MAX: a free slot
    uint32_t lengthsBegin = 0, lengthsCount = 0;
  };

  static void AddCodeOnce(std::vector<uint32_t>& codes, uint32_t code);
  static void AddCodeOnce(Town& town, uint32_t code);
  void AddCodeOnce(IndexedTown& town, uint32_t code);  // town: the last of towns_
  std::string_view TownName(const IndexedTown& town) const;
  void AppendCodesOnce(const IndexedTown& town, std::vector<uint32_t>& codes) const;
  // A city found in the address, and where its name ends there; the rest is CollectTowns'.
  struct Visit {
    uint32_t city;
    size_t end;
    uint64_t key = 0, hash = 0;
    const TownGroup* group = nullptr;
  };
  void CollectTowns(std::string_view text, std::span<Visit> visits,
                    std::vector<uint32_t>& out) const;
  const IndexedTown* LongestTownAfter(std::string_view text, size_t cityEnd, uint32_t city) const;
  bool MayStartTown(uint64_t hash) const;
  const TownGroup* FindTownGroup(uint64_t key, uint64_t hash) const;
  void TakeLongestTown(std::string_view rest, const TownGroup& group,
                       const IndexedTown*& best) const;
  const Form* FindForm(std::string_view text, uint64_t hash) const;
  const FirstChar* FindFirstChar(uint32_t key) const;

  std::vector<std::string> prefectureRaw_;
  PrefectureNames prefectureNames_;
  std::vector<City> cities_;
  std::unordered_map<std::string, uint32_t, Hash, std::equal_to<>> cityByKey_;  // prefecture, city
  // The cities of each city form, in open-addressing tables (a power of two of slots, at most
  // half full) that Suggest reads for every record the strict match fails: a lookup touches one or
  // two slots instead of a chain of nodes. Where a city may start, only the lengths that a form
  // with that first character (FirstCharKey) has are looked up, shortest first.
  std::vector<Form> forms_;
  std::string formText_;
  std::vector<uint32_t> formCities_;
  std::vector<FirstChar> firstChars_;
  std::vector<uint32_t> formLengths_;
  // Every city's town areas, by city and then by name, one entry per name. The towns are looked
  // for at every character after a city, and most characters start none of its towns: one bit
  // per city and first character (by a hash) says which may, before the groups are looked up.
  std::vector<IndexedTown> towns_;
  std::string townText_;
  std::vector<uint32_t> moreCodes_;
  std::vector<TownGroup> townGroups_;
  std::vector<uint64_t> townStarts_;
  // Every code by number (order of first appearance) as a value: a code of seven digits as
  // its number, any other as kOddCode + its place in oddCodes_, so that equal codes have equal
  // values.
  static constexpr uint32_t kOddCode = 0x80000000u;
  uint32_t CodeValue(std::string_view code);
  std::string CodeText(uint32_t value) const;
  std::vector<uint32_t> codeValues_;
  std::vector<std::string> oddCodes_;
  std::unordered_map<std::string, uint32_t, Hash, std::equal_to<>> oddCodeValues_;
  // What Suggest reads of each city, side by side (the cities themselves are large).
  struct CityInfo {
    uint32_t prefecture;
    uint32_t notListedBegin, notListedCount;  // in notListed_
  };
  std::vector<CityInfo> cityInfo_;
  std::vector<uint32_t> notListed_;
  std::string lastCode_;
  size_t lastPrefecture_ = 0;
  uint32_t lastCity_ = UINT32_MAX;
  bool continued_ = false;  // the last line's town area opened "（" without closing it
  size_t lines_ = 0;
  std::string scratch_;
};

// Codes joined for the 推定郵便番号 column: NNN-NNNN, several separated by "／"; empty for none.
std::string FormatSuggestedCodes(const std::vector<std::string>& codes);

}  // namespace norven
