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
  }

  std::string key = std::to_string(p);
  key += ',';
  key.append(city);
  auto [it, added] = cityByKey_.try_emplace(key, static_cast<uint32_t>(cities_.size()));
  if (added) {
    City& c = cities_.emplace_back();
    c.prefecture = p;
    c.raw.assign(city);
    c.forms = MakeCityForms(FoldPlaceName(city));
  }
  City& c = cities_[it->second];

  auto [number, newCode] = codeNumbers_.try_emplace(std::string(code), static_cast<uint32_t>(codes_.size()));
  if (newCode) codes_.emplace_back(code);
  const uint32_t codeNumber = number->second;
  if (town == notListed) {
    AddCodeOnce(c.notListedCodes, codeNumber);
    return;
  }
  std::string name = FoldPlaceName(CutTownNameView(town));
  if (name.empty()) return;
  auto [t, newTown] = c.townIndex.try_emplace(std::move(name), static_cast<uint32_t>(c.towns.size()));
  if (newTown) c.towns.push_back({t->first, {}});
  AddCodeOnce(c.towns[t->second].codes, codeNumber);
}

void SuggestionIndex::AddCodeOnce(std::vector<uint32_t>& codes, uint32_t code) const {
  if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
}

void SuggestionIndex::Finish() {
  prefectureNames_ = PrefectureNames(prefectureRaw_);
  for (uint32_t i = 0; i < cities_.size(); ++i) {
    const CityForms& forms = cities_[i].forms;
    for (const std::string* form : {&forms.whole, &forms.withoutDistrict, &forms.wardOnly}) {
      if (form->empty()) continue;
      std::vector<uint32_t>& list = citiesByForm_[*form];
      if (std::find(list.begin(), list.end(), i) == list.end()) list.push_back(i);
      longestForm_ = std::max(longestForm_, form->size());
    }
    cities_[i].townIndex.clear();  // only needed while adding
  }
}

void SuggestionIndex::CollectTowns(std::string_view text, size_t cityEnd, const City& city,
                                   std::vector<uint32_t>& out) const {
  // The town area written right after the city, else anywhere after it; the longest name wins
  // (本町 and 本町通 both occur in 本町通３丁目), all its codes taken.
  const Town* best = nullptr;
  bool bestAnchored = false;
  for (const Town& town : city.towns) {
    const size_t at = FindAtCharStart(text, town.name, cityEnd);
    if (at == std::string_view::npos) continue;
    const bool anchored = at == cityEnd;
    if (best == nullptr || (anchored && !bestAnchored) ||
        (anchored == bestAnchored && town.name.size() > best->name.size())) {
      best = &town;
      bestAnchored = anchored;
    }
  }
  if (best == nullptr) return;
  for (uint32_t code : best->codes) AddCodeOnce(out, code);
}

std::vector<std::string> SuggestionIndex::Suggest(std::string_view text) const {
  const PrefectureNames::Written written = prefectureNames_.AtStart(text);
  std::vector<uint32_t> found, notListed, citiesSeen;
  // The city at the start (no prefecture written), or right after the written prefecture.
  std::vector<size_t> starts{0};
  if (written.prefecture != PrefectureNames::npos) starts.push_back(written.length);
  for (size_t at : starts) {
    // Every city form that starts here: try each length of text that a form can have.
    for (size_t end = at + 1; end <= text.size() && end - at <= longestForm_; ++end) {
      const auto it = citiesByForm_.find(std::string(text.substr(at, end - at)));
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
  const std::vector<uint32_t>& chosen = !found.empty() || citiesSeen.size() != 1 ? found : notListed;
  std::vector<uint32_t> sorted = chosen;
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::string> codes;
  for (uint32_t code : sorted) codes.push_back(codes_[code]);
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
