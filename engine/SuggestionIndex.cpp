#include "engine/SuggestionIndex.h"

#include <algorithm>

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

size_t Count(std::string_view text, std::string_view piece) {
  size_t n = 0;
  for (size_t p = FindAtCharStart(text, piece, 0); p != std::string_view::npos;
       p = FindAtCharStart(text, piece, p + piece.size()))
    ++n;
  return n;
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
  const size_t opened = Count(town, OpenParenthesis()), closed = Count(town, CloseParenthesis());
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
  if (c.towns.empty() || c.towns.back().name != scratch_) c.towns.push_back({scratch_, {}});
  AddCodeOnce(c.towns.back().codes, codeNumber);
}

void SuggestionIndex::AddCodeOnce(std::vector<uint32_t>& codes, uint32_t code) {
  if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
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
      if (std::find(formLengths_.begin(), formLengths_.end(), form->size()) == formLengths_.end())
        formLengths_.push_back(form->size());
    }
    // Towns by name, one entry per name with all its codes.
    std::stable_sort(city.towns.begin(), city.towns.end(),
                     [](const Town& a, const Town& b) { return a.name < b.name; });
    std::vector<Town> merged;
    for (Town& town : city.towns) {
      if (!merged.empty() && merged.back().name == town.name) {
        for (uint32_t code : town.codes) AddCodeOnce(merged.back().codes, code);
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
  std::sort(formLengths_.begin(), formLengths_.end());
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
  for (uint32_t code : best->codes) AddCodeOnce(out, code);
}

std::vector<std::string> SuggestionIndex::Suggest(std::string_view text) const {
  const PrefectureNames::Written written = prefectureNames_.AtStart(text);
  std::vector<uint32_t> found, notListed, citiesSeen;
  // The city at the start (no prefecture written), or right after the written prefecture.
  size_t starts[2] = {0, std::string_view::npos};
  if (written.prefecture != PrefectureNames::npos) starts[1] = written.length;
  for (size_t at : starts) {
    if (at == std::string_view::npos) continue;
    // Every city form that starts here: try each length that a form has.
    for (size_t length : formLengths_) {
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
  std::vector<uint32_t> chosen = !found.empty() || citiesSeen.size() != 1 ? found : notListed;
  std::sort(chosen.begin(), chosen.end());
  std::vector<std::string> codes;
  for (uint32_t code : chosen)
    if (std::find(codes.begin(), codes.end(), codes_[code]) == codes.end())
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
