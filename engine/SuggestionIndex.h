#pragma once

#include <cstdint>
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
  struct TownGroup {  // the towns [begin, end) whose name starts with the character first
    uint16_t first;
    uint32_t begin, end;
  };
  struct City {
    size_t prefecture;
    std::string raw;  // as in the data
    CityForms forms;
    std::vector<Town> towns;  // by name after Finish, one entry per name
    std::vector<TownGroup> groups;
    std::vector<uint32_t> notListedCodes;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };

  static void AddCodeOnce(std::vector<uint32_t>& codes, uint32_t code);
  static void AddCodeOnce(Town& town, uint32_t code);
  static void AppendCodesOnce(const Town& town, std::vector<uint32_t>& codes);
  void CollectTowns(std::string_view text, size_t cityEnd, const City& city,
                    std::vector<uint32_t>& out) const;

  std::vector<std::string> prefectureRaw_;
  PrefectureNames prefectureNames_;
  std::vector<City> cities_;
  std::unordered_map<std::string, uint32_t, Hash, std::equal_to<>> cityByKey_;  // prefecture, city
  std::unordered_map<std::string, std::vector<uint32_t>, Hash, std::equal_to<>> citiesByForm_;
  // The byte lengths of the city forms by their first character (FirstCharKey), shortest first:
  // only these are looked up where a city may start.
  std::unordered_map<uint16_t, std::vector<size_t>> formLengths_;
  std::vector<std::string> codes_;  // every code, by number (order of first appearance)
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
