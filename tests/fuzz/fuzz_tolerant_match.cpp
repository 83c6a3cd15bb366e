// Tolerant match: folding any bytes never fails, folding a folded text changes nothing and a
// full-width form folds as its text; the match of any address against any candidate gives a level
// 0-4, the same each time; a town's other written forms are folded names, and the readers of the
// postal data's special forms and of written floors take any bytes, and so does the match by kanji
// readings, whose end lies within the address.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/PlaceNameFolding.h"
#include "engine/TextNormalisation.h"
#include "engine/TolerantMatch.h"
#include "engine/TownReadings.h"
#include "engine/TownWrittenForms.h"
#include "platform/Cp932.h"
#include "platform/Sjis.h"

namespace {

// Input: prefecture, city, town and address separated by '\n'; a missing part is empty.
std::vector<std::string> Parts(std::string_view input) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (parts.size() < 3) {
    const size_t end = input.find('\n', start);
    if (end == std::string_view::npos) break;
    parts.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  parts.resize(3);
  parts.emplace_back(input.substr(std::min(start, input.size())));
  return parts;
}

// Whether the text is made of whole characters (no lead byte without its trail byte).
bool WholeCharacters(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (norven::IsCp932LeadByte(text[i])) {
      if (i + 1 >= text.size() || !norven::IsCp932TrailByte(text[i + 1])) return false;
      ++i;
    }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> parts = Parts(input);
  for (const std::string& part : parts) {
    const std::string folded = norven::FoldPlaceName(part);
    if (norven::FoldPlaceName(folded) != folded) std::abort();
    // A full-width form of only two-byte characters folds as the text it was made from.
    std::string wide, fromWide;
    static norven::FoldScratch scratch;  // reused, as a checker does
    if (norven::AppendFullWidth(part, wide)) {
      norven::AppendFoldedFullWidth(wide, fromWide, scratch);
      if (fromWide != folded) std::abort();
    }
  }
  static const std::vector<std::string> fixed = {norven::Sjis("北海道"), norven::Sjis("東京都"),
                                                 norven::Sjis("京都府"), norven::Sjis("和歌山県")};
  std::vector<std::string> names = fixed;
  names.push_back(parts[0]);
  const norven::PrefectureNames prefectures(names);
  norven::FoldedCandidate candidate;
  candidate.prefecture = names.size() - 1;
  const norven::CityForms city = norven::MakeCityForms(norven::FoldPlaceName(parts[1]));
  candidate.city = &city;
  candidate.unspecifiable = !parts[2].empty() && parts[2][0] == '*';
  const std::string town = norven::FoldPlaceName(norven::CutTownNameView(parts[2]));
  candidate.town = town;
  const std::string address = norven::FoldPlaceName(parts[3]);
  for (bool matchPrefecture : {true, false}) {
    const int level = norven::TolerantMatch(address, candidate, prefectures, matchPrefecture);
    if (level < 0 || level > 4) std::abort();
    if (norven::TolerantMatch(address, candidate, prefectures, matchPrefecture) != level)
      std::abort();
  }
  // The town's other written forms: whole folded names of two characters at least, never the
  // name itself; the special forms' parsers and the floor reader take any bytes.
  for (const std::string& form : norven::WrittenTownForms(town))
    if (form == town || form.size() < 4 || norven::FoldPlaceName(form) != form) std::abort();
  if (const size_t after = norven::AfterOldName(town);
      after != std::string_view::npos && (after == 0 || after >= town.size()))
    std::abort();
  if (const auto numbered = norven::ParseNumberAfterPlace(town))
    if (numbered->place.empty() || numbered->first > numbered->last) std::abort();
  (void)norven::BuildingFloor(parts[2]);
  for (size_t at = 0; at <= address.size(); ++at) {
    (void)norven::NameMayGoOnAt(address, at);
    (void)norven::WrittenFormEndsAt(address, at);
    (void)norven::WrittenFloor(address, at);
    if (const size_t end = norven::TownByReadingsAt(address, at, town);
        end != std::string_view::npos && (end <= at || end > address.size()))
      std::abort();
  }
  const norven::CityPlaces places = norven::FindCity(address, prefectures.AtStart(address),
                                                     candidate.prefecture, city, true);
  for (int32_t floor : {-1, 0, 11})
    (void)norven::WrittenByParts(address, places, town, floor);
  (void)norven::MayBeWrittenByReadings(town);
  // The address written exactly as the candidate, without the prefecture, always matches.
  if (!city.whole.empty() && !candidate.unspecifiable && WholeCharacters(city.whole) &&
      prefectures.AtStart(city.whole).prefecture == norven::PrefectureNames::npos) {
    const std::string written = city.whole + town;
    if (norven::TolerantMatch(written, candidate, prefectures, true) != 4) std::abort();
  }
  return 0;
}
