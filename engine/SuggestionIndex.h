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
    std::vector<uint32_t> codes;
  };
  struct City {
    size_t prefecture;
    std::string raw;  // as in the data
    CityForms forms;
    std::vector<Town> towns;
    std::unordered_map<std::string, uint32_t> townIndex;  // name -> index into towns
    std::vector<uint32_t> notListedCodes;
  };

  void AddCodeOnce(std::vector<uint32_t>& codes, uint32_t code) const;
  void CollectTowns(std::string_view text, size_t cityEnd, const City& city,
                    std::vector<uint32_t>& out) const;

  std::vector<std::string> prefectureRaw_;
  PrefectureNames prefectureNames_;
  std::vector<City> cities_;
  std::unordered_map<std::string, uint32_t> cityByKey_;  // prefecture index + raw city name
  std::unordered_map<std::string, std::vector<uint32_t>> citiesByForm_;
  size_t longestForm_ = 0;
  std::vector<std::string> codes_;  // every code, by number (order of first appearance)
  std::unordered_map<std::string, uint32_t> codeNumbers_;
  size_t lastPrefecture_ = 0;
  std::string lastCode_;
  bool continued_ = false;  // the last line's town area opened "（" without closing it
  size_t lines_ = 0;
};

// Codes joined for the 推定郵便番号 column: NNN-NNNN, several separated by "／"; empty for none.
std::string FormatSuggestedCodes(const std::vector<std::string>& codes);

}  // namespace norven
