#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/TolerantMatch.h"

namespace norven::test {

// The suggested codes worked out the slow, plain way, for tests and the fuzz target to compare
// SuggestionIndex with: the postal lines kept as they are given, and each address compared with
// every city form and every town of the data in turn.
class SuggestionReference {
 public:
  // One line of the postal data, as SuggestionIndex::Add takes it.
  void Add(std::string_view prefecture, std::string_view code, std::string_view city,
           std::string_view town);
  // The codes for a folded address, as SuggestionIndex::Suggest gives them.
  std::vector<std::string> Suggest(std::string_view foldedAddress) const;

 private:
  struct Entry {
    size_t number;  // a new one each time a line's code differs from the line before
    std::string code;
  };
  struct Town {
    std::string name;  // folded, cut
    std::vector<Entry> codes;
  };
  struct Floor {
    std::string name;  // folded, cut
    uint32_t floor;
    Entry code;
  };
  struct City {
    size_t prefecture;
    std::string raw;
    CityForms forms;
    std::vector<Town> towns;
    std::vector<Entry> notListed;
    std::vector<Floor> floors;                          // a building's floors
    std::vector<std::pair<std::string, Entry>> numbered;  // towns named by a number after a place
  };
  static void AddOnce(std::vector<Entry>& codes, const Entry& entry);
  static std::vector<Town> WithWrittenForms(const std::vector<Town>& towns);
  // A city's towns with their written forms, worked out when first asked for.
  const std::vector<Town>& TownsWithForms(size_t city) const;
  // The codes of the towns the address names, and the cities it starts with (city, end).
  std::pair<std::vector<Entry>, std::vector<std::pair<size_t, size_t>>> Collect(
      std::string_view foldedAddress) const;

  std::vector<std::string> prefectures_;
  std::vector<City> cities_;
  size_t numbers_ = 0;
  std::string lastCode_;
  bool continued_ = false;
  mutable std::vector<std::vector<Town>> withForms_;  // by city; empty: not worked out yet
};

}  // namespace norven::test
