// The suggestion index's lookups of town areas in their other written forms (WrittenTownForms).
#include <algorithm>

#include "engine/SuggestionIndex.h"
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
      const size_t after = AfterOldName(name);
      if (after != std::string_view::npos && !SameFirstChar(name.substr(after), name))
        slot.entries.push_back({std::string(name.substr(after)), at});
    }
  });
  return slot.entries;
}

const std::vector<SuggestionIndex::FormEntry>& SuggestionIndex::GroupForms(
    const TownGroup& group, uint32_t city) const {
  GroupFormsSlot& slot = groupForms_[static_cast<size_t>(&group - townGroups_.Slots().data())];
  std::call_once(slot.made, [&] {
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
    // Not a town's own name, nor the old 町 or 村 of another town (all of them start here too).
    std::erase_if(found, [&](const FormEntry& entry) {
      return std::any_of(towns.begin(), towns.end(), [&](const uint32_t* town) {
        const std::string_view name = TownAt(town).name;
        if (name == entry.text) return true;
        return town != entry.town && name.size() > entry.text.size() &&
               name.starts_with(entry.text) &&
               (name.substr(entry.text.size()).starts_with(machi) ||
                name.substr(entry.text.size()).starts_with(mura));
      });
    });
    slot.entries = OnlyOnes(std::move(found));
  });
  return slot.entries;
}

const uint32_t* SuggestionIndex::LongestFormAt(const Visit& visit, std::string_view rest,
                                               uint32_t& bestLength) const {
  if (rest.size() < 4) return nullptr;  // a form has two characters at least
  const uint32_t* best = nullptr;
  auto take = [&](const FormEntry& entry) {
    if (entry.text.size() > bestLength && rest.starts_with(entry.text)) {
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
