// The suggestion index's lookups of town areas in their other written forms (WrittenTownForms) and
// written by kanji readings (TownReadings.h).
#include <algorithm>

#include "engine/SuggestionIndex.h"
#include "engine/TownReadings.h"
#include "engine/TownWrittenForms.h"
#include "platform/Cp932.h"
#include "platform/Sjis.h"
#include "platform/SjisText.h"

namespace norven {
namespace {

bool SameFirstChar(std::string_view a, std::string_view b) {
  const size_t length = CharLengthAt(a, 0);
  return b.size() >= length && a.compare(0, length, b.substr(0, length)) == 0;
}

}  // namespace

std::vector<SuggestionIndex::FormEntry> SuggestionIndex::OnlyOnes(std::vector<FormEntry> found) {
  std::sort(found.begin(), found.end(), [](const FormEntry& a, const FormEntry& b) {
    return a.text != b.text ? a.text < b.text : a.town < b.town;
  });
  std::vector<FormEntry> kept;
  for (size_t f = 0; f < found.size();) {
    size_t g = f + 1;
    bool oneTown = true;
    for (; g < found.size() && found[g].text == found[f].text; ++g)
      oneTown = oneTown && found[g].town == found[f].town;
    if (oneTown) kept.push_back(std::move(found[f]));
    f = g;
  }
  return kept;
}

const std::vector<SuggestionIndex::FormEntry>& SuggestionIndex::CityYForms(uint32_t city) const {
  CityYFormsSlot& slot = cityYForms_[city];
  std::call_once(slot.made, [&] {
    // The name after its old 町 or 村 (the only form that may start otherwise than its town).
    const uint32_t* end = townBlocks_.data() + cityTowns_[city].end;
    for (const uint32_t* at = townBlocks_.data() + cityTowns_[city].begin; at < end;
         at = TownAt(at).next) {
      const std::string_view name = TownAt(at).name;
      if (MayBeWrittenByReadings(name)) slot.readingTowns.push_back(at);
      const size_t after = AfterOldName(name);
      if (after != std::string_view::npos && !SameFirstChar(name.substr(after), name))
        slot.entries.push_back({std::string(name.substr(after)), at});
    }
  });
  return slot.entries;
}

const std::vector<const uint32_t*>& SuggestionIndex::CityReadingTowns(uint32_t city) const {
  CityYForms(city);  // made with them
  return cityYForms_[city].readingTowns;
}

const uint32_t* SuggestionIndex::LongestByReadingsAt(uint32_t city, std::string_view rest,
                                                     uint32_t& bestLength) const {
  const uint32_t* best = nullptr;
  for (const uint32_t* town : CityReadingTowns(city)) {
    const size_t end = TownByReadingsAt(rest, 0, TownAt(town).name);
    if (end != std::string_view::npos && end > bestLength && WrittenFormEndsAt(rest, end)) {
      best = town;
      bestLength = static_cast<uint32_t>(end);
    }
  }
  return best;
}

const std::vector<SuggestionIndex::FormEntry>& SuggestionIndex::GroupForms(
    const TownGroup& group, uint32_t city) const {
  std::lock_guard lock(groupForms_->mutex);
  std::unique_ptr<std::vector<FormEntry>>& made = groupForms_->forms[&group];
  if (!made) {
    static const std::string machi = Sjis("町"), mura = Sjis("村");
    std::vector<const uint32_t*> towns;
    const uint32_t* at = townBlocks_.data() + group.begin;
    for (uint32_t t = 0; t < group.count; ++t, at = TownAt(at).next) towns.push_back(at);
    const std::string_view first = TownAt(towns[0]).name;
    // The forms that start as their town does, and those of the city's others that start here.
    std::vector<FormEntry> found;
    for (const uint32_t* town : towns)
      for (std::string& form : WrittenTownForms(TownAt(town).name))
        if (SameFirstChar(form, first)) found.push_back({std::move(form), town});
    for (const FormEntry& entry : CityYForms(city))
      if (SameFirstChar(entry.text, first)) found.push_back(entry);
    // Not a town's own name, nor the old 町 or 村 of another town (all of them start here too):
    // the names, and each name's parts before a 町 or 村 in it with its town, sorted.
    std::vector<std::string_view> names;
    std::vector<std::pair<std::string_view, const uint32_t*>> oldNames;
    for (const uint32_t* town : towns) {
      const std::string_view name = TownAt(town).name;
      names.push_back(name);
      for (size_t at = CharLengthAt(name, 0); at < name.size(); at += CharLengthAt(name, at))
        if (name.substr(at).starts_with(machi) || name.substr(at).starts_with(mura))
          oldNames.emplace_back(name.substr(0, at), town);
    }
    std::sort(names.begin(), names.end());
    std::sort(oldNames.begin(), oldNames.end());
    std::erase_if(found, [&](const FormEntry& entry) {
      const std::string_view form = entry.text;
      if (std::binary_search(names.begin(), names.end(), form)) return true;
      for (auto it = std::lower_bound(oldNames.begin(), oldNames.end(),
                                      std::pair(form, static_cast<const uint32_t*>(nullptr)));
           it != oldNames.end() && it->first == form; ++it)
        if (it->second != entry.town) return true;
      return false;
    });
    made = std::make_unique<std::vector<FormEntry>>(OnlyOnes(std::move(found)));
  }
  return *made;
}

const uint32_t* SuggestionIndex::LongestFormAt(const Visit& visit, std::string_view rest,
                                               uint32_t& bestLength) const {
  if (rest.size() < 4) return nullptr;  // a form has four bytes at least
  const uint32_t* best = nullptr;
  auto take = [&](const FormEntry& entry) {
    if (entry.text.size() > bestLength && rest.starts_with(entry.text) &&
        WrittenFormEndsAt(rest, entry.text.size())) {
      best = entry.town;
      bestLength = static_cast<uint32_t>(entry.text.size());
    }
  };
  if (visit.group != nullptr) {
    for (const FormEntry& entry : GroupForms(*visit.group, visit.city)) take(entry);
    return best;
  }
  // No town of the city starts as rest does: only the forms that do not start as their town, each
  // that one town alone has.
  const std::vector<FormEntry>& forms = CityYForms(visit.city);
  for (const FormEntry& entry : forms) {
    if (!SameFirstChar(entry.text, rest) || entry.text.size() <= bestLength ||
        !rest.starts_with(entry.text))
      continue;
    if (std::none_of(forms.begin(), forms.end(), [&](const FormEntry& other) {
          return other.text == entry.text && other.town != entry.town;
        }))
      take(entry);
  }
  return best;
}

}  // namespace norven
