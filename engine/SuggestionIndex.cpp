#include "engine/SuggestionIndex.h"

#include <algorithm>
#include <cstring>

#include "engine/PlaceNameFolding.h"
#include "engine/SjisText.h"
#include "engine/TextNormalisation.h"
#include "platform/Sjis.h"

namespace norven {
namespace {

const std::string& OpenParenthesis() {
  static const std::string text = Sjis("（");
  return text;
}
const std::string& CloseParenthesis() {
  static const std::string text = Sjis("）");
  return text;
}

// How often each of two two-byte characters occurs in the text (at character starts), in one pass:
// this runs for every line of the postal data.
std::pair<size_t, size_t> CountBoth(std::string_view text, std::string_view a, std::string_view b) {
  size_t na = 0, nb = 0;
  for (size_t p = 0; p < text.size(); p += CharLengthAt(text, p)) {
    if (text[p] != a[0] && text[p] != b[0]) continue;
    if (text.compare(p, a.size(), a) == 0)
      ++na;
    else if (text.compare(p, b.size(), b) == 0)
      ++nb;
  }
  return {na, nb};
}

// The first character of a name as a number (its one or two bytes), to find the towns that
// start with it.
uint16_t FirstCharKey(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (CharLengthAt(text, at) == 1) return lead;
  return static_cast<uint16_t>(lead << 8 | static_cast<unsigned char>(text[at + 1]));
}

}  // namespace

void SuggestionIndex::Add(std::string_view prefecture, std::string_view code,
                          std::string_view city, std::string_view town) {
  static const std::string notListed = Sjis("以下に掲載がない場合");
  ++lines_;
  // A long town-area name runs on over the following lines of the same code: those lines add
  // nothing that can be matched.
  const bool continuation = continued_ && code == lastCode_;
  lastCode_.assign(code);
  const auto [opened, closed] = CountBoth(town, OpenParenthesis(), CloseParenthesis());
  continued_ = continuation ? closed < 1 + opened : opened > closed;
  if (continuation) return;

  size_t p = lastPrefecture_;
  if (p >= prefectureRaw_.size() || prefectureRaw_[p] != prefecture) {
    p = 0;
    while (p < prefectureRaw_.size() && prefectureRaw_[p] != prefecture) ++p;
    if (p == prefectureRaw_.size()) prefectureRaw_.emplace_back(prefecture);
    lastPrefecture_ = p;
    lastCity_ = UINT32_MAX;
  }
  // Lines of one city mostly follow each other.
  if (lastCity_ == UINT32_MAX || cities_[lastCity_].raw != city) {
    scratch_ = std::to_string(p);
    scratch_ += ',';
    scratch_.append(city);
    auto [it, added] = cityByKey_.try_emplace(scratch_, static_cast<uint32_t>(cities_.size()));
    if (added) {
      City& c = cities_.emplace_back();
      c.prefecture = p;
      c.raw.assign(city);
      c.forms = MakeCityForms(FoldPlaceName(city));
    }
    lastCity_ = it->second;
  }
  City& c = cities_[lastCity_];

  if (codes_.empty() || codes_.back() != code) codes_.emplace_back(code);
  const auto codeNumber = static_cast<uint32_t>(codes_.size() - 1);
  if (town == notListed) {
    AddCodeOnce(c.notListedCodes, codeNumber);
    return;
  }
  scratch_.clear();
  AppendFoldedPlaceName(CutTownNameView(town), scratch_);
  if (scratch_.empty()) return;
  // Lines of one town area (several codes by 丁目) mostly follow each other; others are merged
  // by Finish.
  if (c.towns.empty() || c.towns.back().name != scratch_) c.towns.emplace_back().name = scratch_;
  AddCodeOnce(c.towns.back(), codeNumber);
}

void SuggestionIndex::AddCodeOnce(std::vector<uint32_t>& codes, uint32_t code) {
  if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
}

void SuggestionIndex::AddCodeOnce(Town& town, uint32_t code) {
  if (town.firstCode == UINT32_MAX)
    town.firstCode = code;
  else if (code != town.firstCode)
    AddCodeOnce(town.moreCodes, code);
}

void SuggestionIndex::AppendCodesOnce(const Town& town, std::vector<uint32_t>& codes) {
  if (town.firstCode == UINT32_MAX) return;
  AddCodeOnce(codes, town.firstCode);
  for (uint32_t code : town.moreCodes) AddCodeOnce(codes, code);
}

void SuggestionIndex::Finish() {
  prefectureNames_ = PrefectureNames(prefectureRaw_);
  for (uint32_t i = 0; i < cities_.size(); ++i) {
    City& city = cities_[i];
    for (const std::string* form :
         {&city.forms.whole, &city.forms.withoutDistrict, &city.forms.wardOnly}) {
      if (form->empty()) continue;
      std::vector<uint32_t>& list = citiesByForm_[*form];
      if (std::find(list.begin(), list.end(), i) == list.end()) list.push_back(i);
      std::vector<size_t>& lengths = formLengths_[FirstCharKey(*form, 0)];
      if (std::find(lengths.begin(), lengths.end(), form->size()) == lengths.end())
        lengths.push_back(form->size());
    }
    // Towns by name, one entry per name with all its codes.
    // (Their order by number, sorted, is stable, so that the codes of one name keep the order of
    // the data; moving the names themselves while sorting cost more than the rest of the index.)
    std::vector<uint32_t> order(city.towns.size());
    for (uint32_t t = 0; t < order.size(); ++t) order[t] = t;
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      return city.towns[a].name < city.towns[b].name;
    });
    std::vector<Town> merged;
    merged.reserve(order.size());
    for (uint32_t t : order) {
      Town& town = city.towns[t];
      if (!merged.empty() && merged.back().name == town.name) {
        Town& into = merged.back();
        if (town.firstCode != UINT32_MAX) AddCodeOnce(into, town.firstCode);
        for (uint32_t code : town.moreCodes) AddCodeOnce(into, code);
      } else {
        merged.push_back(std::move(town));
      }
    }
    city.towns = std::move(merged);
    for (uint32_t t = 0; t < city.towns.size(); ++t) {
      const uint16_t first = FirstCharKey(city.towns[t].name, 0);
      if (city.groups.empty() || city.groups.back().first != first)
        city.groups.push_back({first, t, t});
      city.groups.back().end = t + 1;
    }
  }
  for (auto& [first, lengths] : formLengths_) std::sort(lengths.begin(), lengths.end());
  cityByKey_.clear();
}

void SuggestionIndex::CollectTowns(std::string_view text, size_t cityEnd, const City& city,
                                   std::vector<uint32_t>& out) const {
  // The town area written right after the city, else anywhere after it; the longest name wins
  // (本町 and 本町通 both occur in 本町通３丁目). Towns are sorted by name, so those starting with
  // the character at a position stand together.
  const Town* best = nullptr;
  for (size_t at = cityEnd; at < text.size(); at += CharLengthAt(text, at)) {
    const uint16_t first = FirstCharKey(text, at);
    auto group = std::lower_bound(city.groups.begin(), city.groups.end(), first,
                                  [](const TownGroup& g, uint16_t f) { return g.first < f; });
    if (group == city.groups.end() || group->first != first) continue;
    for (uint32_t t = group->begin; t < group->end; ++t) {
      const Town& town = city.towns[t];
      if (text.compare(at, town.name.size(), town.name) != 0) continue;
      if (best == nullptr || town.name.size() > best->name.size()) best = &town;
    }
    if (at == cityEnd && best != nullptr) break;  // written right after the city: taken
  }
  if (best == nullptr) return;
  AppendCodesOnce(*best, out);
}

std::vector<std::string> SuggestionIndex::Suggest(std::string_view text) const {
  const PrefectureNames::Written written = prefectureNames_.AtStart(text);
  // Reused: a suggestion is looked up for every record that is not ＯＫ！.
  thread_local std::vector<uint32_t> found, notListed, citiesSeen;
  found.clear();
  notListed.clear();
  citiesSeen.clear();
  // The city at the start (no prefecture written), or right after the written prefecture.
  size_t starts[2] = {0, std::string_view::npos};
  if (written.prefecture != PrefectureNames::npos) starts[1] = written.length;
  for (size_t at : starts) {
    if (at == std::string_view::npos) continue;
    // Every city form that starts here: try each length that a form has.
    if (at >= text.size()) continue;
    const auto lengths = formLengths_.find(FirstCharKey(text, at));
    if (lengths == formLengths_.end()) continue;
    for (size_t length : lengths->second) {
      if (length > text.size() - at) break;
      const size_t end = at + length;
      const auto it = citiesByForm_.find(text.substr(at, length));
      if (it == citiesByForm_.end()) continue;
      for (uint32_t c : it->second) {
        const City& city = cities_[c];
        // After a written prefecture only its own cities count.
        if (at > 0 && city.prefecture != written.prefecture) continue;
        if (std::find(citiesSeen.begin(), citiesSeen.end(), c) != citiesSeen.end()) continue;
        citiesSeen.push_back(c);
        CollectTowns(text, end, city, found);
        for (uint32_t code : city.notListedCodes) AddCodeOnce(notListed, code);
      }
    }
  }
  std::vector<uint32_t>& chosen = !found.empty() || citiesSeen.size() != 1 ? found : notListed;
  std::sort(chosen.begin(), chosen.end());
  // A code can have several numbers (it comes back later in the data): each is given once. Codes
  // are seven digits, so the comparison is kept inline.
  auto same = [](const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           (a.size() == 7 ? std::memcmp(a.data(), b.data(), 7) == 0 : a == b);
  };
  std::vector<std::string> codes;
  for (uint32_t code : chosen)
    if (std::none_of(codes.begin(), codes.end(),
                     [&](const std::string& c) { return same(c, codes_[code]); }))
      codes.push_back(codes_[code]);
  return codes;
}

std::string FormatSuggestedCodes(const std::vector<std::string>& codes) {
  static const std::string separator = Sjis("／");
  std::string out;
  for (const std::string& code : codes) {
    if (!out.empty()) out += separator;
    if (code.size() == 7)
      out.append(code, 0, 3).append(1, '-').append(code, 3, 4);
    else
      out += code;
  }
  return out;
}

}  // namespace norven
