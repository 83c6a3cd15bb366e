#include "tests/support/SuggestionReference.h"

#include <algorithm>

#include "engine/PlaceNameFolding.h"
#include "engine/TextNormalisation.h"
#include "engine/TownReadings.h"
#include "engine/TownWrittenForms.h"
#include "platform/Cp932.h"
#include "platform/Sjis.h"
#include "platform/SjisText.h"

namespace norven::test {
namespace {

size_t Count(std::string_view text, std::string_view what) {
  size_t n = 0;
  for (size_t p = 0; p < text.size(); p += CharLengthAt(text, p))
    if (text.substr(p).starts_with(what)) ++n;
  return n;
}

}  // namespace

// The towns and their other written forms, each form that one town alone has and that is no
// town's name.
std::vector<SuggestionReference::Town> SuggestionReference::WithWrittenForms(
    const std::vector<Town>& towns) {
  std::vector<std::vector<std::string>> forms;
  for (const Town& town : towns) forms.push_back(WrittenTownForms(town.name));
  std::vector<Town> all = towns;
  for (size_t t = 0; t < towns.size(); ++t)
    for (const std::string& form : forms[t]) {
      const auto named = [&](const Town& x) { return x.name == form; };
      if (std::any_of(towns.begin(), towns.end(), named)) continue;
      const auto oldName = [&](const Town& x) {
        return x.name != towns[t].name &&
               (x.name.starts_with(form + Sjis("町")) || x.name.starts_with(form + Sjis("村")));
      };
      if (std::any_of(towns.begin(), towns.end(), oldName)) continue;
      bool another = false;
      for (size_t u = 0; u < towns.size() && !another; ++u)
        another = towns[u].name != towns[t].name &&
                  std::find(forms[u].begin(), forms[u].end(), form) != forms[u].end();
      if (!another && std::none_of(all.begin(), all.end(), named))
        all.push_back({form, towns[t].codes});
    }
  return all;
}

const std::vector<SuggestionReference::Town>& SuggestionReference::TownsWithForms(
    size_t city) const {
  if (withForms_.size() != cities_.size()) withForms_.assign(cities_.size(), {});
  if (withForms_[city].empty()) withForms_[city] = WithWrittenForms(cities_[city].towns);
  return withForms_[city];
}

void SuggestionReference::AddOnce(std::vector<Entry>& codes, const Entry& entry) {
  for (const Entry& e : codes)
    if (e.number == entry.number) return;
  codes.push_back(entry);
}

void SuggestionReference::Add(std::string_view prefecture, std::string_view code,
                              std::string_view city, std::string_view town) {
  // A town name that runs on over the next lines of its code: those lines add nothing.
  const bool continuation = continued_ && code == lastCode_;
  const size_t opened = Count(town, Sjis("（")), closed = Count(town, Sjis("）"));
  continued_ = continuation ? closed < 1 + opened : opened > closed;
  if (continuation) {
    lastCode_.assign(code);
    return;
  }
  if (numbers_ == 0 || code != lastCode_) ++numbers_;
  lastCode_.assign(code);
  const Entry entry{numbers_ - 1, std::string(code)};

  auto p = std::find(prefectures_.begin(), prefectures_.end(), prefecture);
  if (p == prefectures_.end()) p = prefectures_.insert(p, std::string(prefecture));
  const auto pref = static_cast<size_t>(p - prefectures_.begin());
  const auto same = [&](const City& x) { return x.prefecture == pref && x.raw == city; };
  auto c = !cities_.empty() && same(cities_.back())
               ? cities_.end() - 1
               : std::find_if(cities_.begin(), cities_.end(), same);
  if (c == cities_.end()) {
    cities_.push_back({pref, std::string(city), MakeCityForms(FoldPlaceName(city)), {}, {}, {}, {}});
    c = cities_.end() - 1;
  }
  withForms_.clear();
  if (town == Sjis("以下に掲載がない場合")) {
    AddOnce(c->notListed, entry);
    return;
  }
  const std::string name = FoldPlaceName(CutTownNameView(town));
  if (name.empty()) return;
  if (const auto floor = BuildingFloor(town)) c->floors.push_back({name, *floor, entry});
  if (ParseNumberAfterPlace(name)) c->numbered.emplace_back(name, entry);
  auto t = std::find_if(c->towns.begin(), c->towns.end(),
                        [&](const Town& x) { return x.name == name; });
  if (t == c->towns.end()) {
    c->towns.push_back({name, {}});
    t = c->towns.end() - 1;
  }
  AddOnce(t->codes, entry);
}

std::vector<std::string> SuggestionReference::Suggest(std::string_view text) const {
  auto [found, visits] = Collect(text);
  // 大字 or 字 inside a town area's name: what the address names without them as well.
  const std::string plain = WithoutAza(text);
  std::string_view visited = text;
  if (plain.size() != text.size()) {
    auto [plainFound, plainVisits] = Collect(plain);
    plainFound.insert(plainFound.end(), found.begin(), found.end());
    found = std::move(plainFound);
    visits = std::move(plainVisits);
    visited = plain;
  }
  // A building written after its town area (the longest town its name starts with, two
  // characters left), and a floor after it: that floor's codes alone.
  std::vector<Entry> floors;
  for (const auto& [c, end] : visits)
    for (const Floor& floor : cities_[c].floors) {
      const Town* base = nullptr;
      for (const Town& town : cities_[c].towns)
        if (floor.name.size() >= town.name.size() + 4 && floor.name.starts_with(town.name) &&
            (base == nullptr || town.name.size() > base->name.size()))
          base = &town;
      if (base == nullptr) continue;
      const std::string house = floor.name.substr(base->name.size());
      const size_t at = FindAtCharStart(visited, base->name, end);
      if (at == std::string_view::npos) continue;
      const size_t name = FindAtCharStart(visited, house, at + base->name.size());
      if (name == std::string_view::npos) continue;
      const std::optional<uint32_t> written = WrittenFloor(visited, name + house.size());
      if (written && *written == floor.floor) floors.push_back(floor.code);
    }
  if (!floors.empty()) found = floors;
  for (const auto& [c, end] : visits)
    for (const auto& [town, entry] : cities_[c].numbered)
      if (NumberAfterPlaceAt(visited, end, *ParseNumberAfterPlace(town))) found.push_back(entry);
  if (found.empty() && visits.size() == 1) found = cities_[visits[0].first].notListed;
  std::stable_sort(found.begin(), found.end(),
                   [](const Entry& a, const Entry& b) { return a.number < b.number; });
  std::vector<std::string> codes;
  for (const Entry& e : found)
    if (std::find(codes.begin(), codes.end(), e.code) == codes.end()) codes.push_back(e.code);
  return codes;
}

std::pair<std::vector<SuggestionReference::Entry>, std::vector<std::pair<size_t, size_t>>>
SuggestionReference::Collect(std::string_view text) const {
  const PrefectureNames names(prefectures_);
  const PrefectureNames::Written written = names.AtStart(text);
  // Each city found where the address starts, or right after its written prefecture (then only
  // that prefecture's cities), with where its shortest form there ends; the start first.
  std::vector<std::pair<size_t, size_t>> visits;  // city, end
  std::vector<size_t> starts = {0};
  if (written.prefecture != PrefectureNames::npos) starts.push_back(written.length);
  for (size_t at : starts) {
    if (at >= text.size()) continue;
    for (size_t c = 0; c < cities_.size(); ++c) {
      if (at > 0 && cities_[c].prefecture != written.prefecture) continue;
      if (std::any_of(visits.begin(), visits.end(), [c](const auto& v) { return v.first == c; }))
        continue;
      size_t shortest = std::string_view::npos;
      for (const std::string* form : {&cities_[c].forms.whole, &cities_[c].forms.withoutDistrict,
                                      &cities_[c].forms.wardOnly})
        if (!form->empty() && text.substr(at).starts_with(*form))
          shortest = std::min(shortest, form->size());
      if (shortest != std::string_view::npos) visits.emplace_back(c, at + shortest);
    }
  }
  // Each city's longest town (or other written form of one) right after it, else its longest town
  // at any character start further on (of equally long ones, the first).
  std::vector<Entry> found;
  for (const auto& [c, end] : visits) {
    const Town* best = nullptr;
    auto longest = [&](size_t at, const std::vector<Town>& towns) {
      for (const Town& town : towns)
        if (text.substr(at).starts_with(town.name) &&
            (best == nullptr || town.name.size() > best->name.size()))
          best = &town;
    };
    if (end >= text.size()) continue;
    // The towns' other written forms right after the city only, and not where a town's own name
    // stands there and the name does not go on after it.
    longest(end, cities_[c].towns);
    // A form must end where the name does (WrittenFormEndsAt); so must a town written with
    // kanji for kana or kana for kanji, looked for likewise after the forms.
    size_t bestLength = best != nullptr ? best->name.size() : 0;
    if (best == nullptr || NameMayGoOnAt(text, end + bestLength)) {
      const std::vector<Town>& withForms = TownsWithForms(c);
      for (size_t t = 0; t < withForms.size(); ++t) {
        const Town& town = withForms[t];
        if (text.substr(end).starts_with(town.name) && town.name.size() > bestLength &&
            (t < cities_[c].towns.size() ||
             WrittenFormEndsAt(text, end + town.name.size()))) {
          best = &town;
          bestLength = town.name.size();
        }
      }
    }
    if (end + bestLength < text.size() && (best == nullptr || NameMayGoOnAt(text, end + bestLength)))
      for (const Town& town : cities_[c].towns) {
        if (!MayBeWrittenByReadings(town.name)) continue;
        const size_t written = TownByReadingsAt(text.substr(end), 0, town.name);
        if (written != std::string_view::npos && written > bestLength &&
            WrittenFormEndsAt(text, end + written)) {
          best = &town;
          bestLength = written;
        }
      }
    if (best == nullptr)
      for (size_t at = end + CharLengthAt(text, end); at < text.size();
           at += CharLengthAt(text, at))
        longest(at, cities_[c].towns);
    if (best != nullptr) found.insert(found.end(), best->codes.begin(), best->codes.end());
  }
  return {found, visits};
}

}  // namespace norven::test
