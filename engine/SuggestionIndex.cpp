#include "engine/SuggestionIndex.h"

#include <algorithm>
#include <cstring>

#include "engine/PlaceNameFolding.h"
#include "engine/ShortText.h"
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

// A city and the first character of its towns' names.
uint64_t TownGroupKey(uint32_t city, uint16_t first) { return uint64_t{city} << 16 | first; }
// The hash of a number key (a town group key, a first character) for the tables' slots.
uint64_t MixKey(uint64_t key) {
  key *= 0x9E3779B97F4A7C15ull;
  return key ^ (key >> 31);
}
constexpr unsigned kTownStartBits = 21;  // 256 KiB of bits
// The bit of townStarts_ for a town group key's hash.
uint64_t TownStartBit(uint64_t hash) { return hash >> (64 - kTownStartBits); }

// The first eight bytes of a text (fewer when it is shorter, the rest zero) as one number, and
// the mask of the bytes a name of length bytes has in it.
uint64_t HeadOf(std::string_view text) { return LoadUpTo8(text.data(), text.size()); }
uint64_t HeadMask(size_t length) {
  return length >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * length)) - 1;
}

// Slots for count entries: a power of two, at most half full.
size_t SlotCount(size_t count) {
  size_t slots = 16;
  while (slots < 2 * count) slots *= 2;
  return slots;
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

  const uint32_t value = CodeValue(code);
  if (codeValues_.empty() || codeValues_.back() != value) codeValues_.push_back(value);
  const auto codeNumber = static_cast<uint32_t>(codeValues_.size() - 1);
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

uint32_t SuggestionIndex::CodeValue(std::string_view code) {
  if (code.size() == 7 && std::all_of(code.begin(), code.end(),
                                      [](char c) { return c >= '0' && c <= '9'; })) {
    uint32_t value = 0;
    for (char c : code) value = value * 10 + static_cast<uint32_t>(c - '0');
    return value;
  }
  const auto [it, added] =
      oddCodeValues_.try_emplace(std::string(code), kOddCode | static_cast<uint32_t>(oddCodes_.size()));
  if (added) oddCodes_.emplace_back(code);
  return it->second;
}

std::string SuggestionIndex::CodeText(uint32_t value) const {
  if ((value & kOddCode) != 0) return oddCodes_[value & ~kOddCode];
  std::string text(7, '0');
  for (size_t i = 7; i-- > 0; value /= 10) text[i] = static_cast<char>('0' + value % 10);
  return text;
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

void SuggestionIndex::AddCodeOnce(IndexedTown& town, uint32_t code) {
  if (town.firstCode == UINT32_MAX) {
    town.firstCode = code;
    return;
  }
  if (code == town.firstCode) return;
  const auto more = moreCodes_.begin() + town.moreBegin;
  if (std::find(more, more + town.moreCount, code) != more + town.moreCount) return;
  moreCodes_.push_back(code);  // the town is the last one: its codes end moreCodes_
  ++town.moreCount;
}

std::string_view SuggestionIndex::TownName(const IndexedTown& town) const {
  return std::string_view(townText_).substr(town.textBegin, town.textLength);
}

void SuggestionIndex::AppendCodesOnce(const IndexedTown& town,
                                      std::vector<uint32_t>& codes) const {
  if (town.firstCode == UINT32_MAX) return;
  AddCodeOnce(codes, town.firstCode);
  for (uint32_t m = 0; m < town.moreCount; ++m) AddCodeOnce(codes, moreCodes_[town.moreBegin + m]);
}

void SuggestionIndex::Finish() {
  prefectureNames_ = PrefectureNames(prefectureRaw_);
  // The cities of each form, in the order of the cities; the forms in the order first met.
  std::unordered_map<std::string_view, uint32_t> formNumbers;
  std::vector<std::string_view> formTexts;
  std::vector<std::vector<uint32_t>> citiesOfForm;
  std::unordered_map<uint32_t, std::vector<uint32_t>> lengthsByFirst;
  std::vector<TownGroup> groups;
  size_t townCount = 0;
  for (const City& city : cities_) townCount += city.towns.size();
  towns_.reserve(townCount);
  groups.reserve(townCount);
  for (uint32_t i = 0; i < cities_.size(); ++i) {
    City& city = cities_[i];
    for (const std::string* form :
         {&city.forms.whole, &city.forms.withoutDistrict, &city.forms.wardOnly}) {
      if (form->empty()) continue;
      const auto [it, added] =
          formNumbers.try_emplace(*form, static_cast<uint32_t>(formTexts.size()));
      if (added) {
        formTexts.push_back(*form);
        citiesOfForm.emplace_back();
      }
      std::vector<uint32_t>& list = citiesOfForm[it->second];
      if (std::find(list.begin(), list.end(), i) == list.end()) list.push_back(i);
      std::vector<uint32_t>& lengths = lengthsByFirst[FirstCharKey(*form, 0)];
      const auto length = static_cast<uint32_t>(form->size());
      if (std::find(lengths.begin(), lengths.end(), length) == lengths.end())
        lengths.push_back(length);
    }
    // Towns by name, one entry per name with all its codes. (The sort is stable, so that the
    // codes of one name keep the order of the data; it moves views of the names, not the towns.)
    std::vector<std::pair<std::string_view, uint32_t>> order;
    order.reserve(city.towns.size());
    for (uint32_t t = 0; t < city.towns.size(); ++t) order.emplace_back(city.towns[t].name, t);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto cityTowns = static_cast<uint32_t>(towns_.size());
    for (const auto& [name, t] : order) {
      const Town& town = city.towns[t];
      if (towns_.size() > cityTowns && TownName(towns_.back()) == name) {
        // The same name again: its codes join those of the entry (which is the last one, so
        // its codes are the last of moreCodes_).
        if (town.firstCode != UINT32_MAX) AddCodeOnce(towns_.back(), town.firstCode);
        for (uint32_t code : town.moreCodes) AddCodeOnce(towns_.back(), code);
        continue;
      }
      const uint16_t first = FirstCharKey(name, 0);
      const auto number = static_cast<uint32_t>(towns_.size());
      if (groups.empty() || groups.back().key != TownGroupKey(i, first))
        groups.push_back({TownGroupKey(i, first), number, number});
      groups.back().end = number + 1;
      towns_.push_back({HeadOf(name), static_cast<uint32_t>(townText_.size()),
                        static_cast<uint32_t>(name.size()), town.firstCode,
                        static_cast<uint32_t>(moreCodes_.size()),
                        static_cast<uint32_t>(town.moreCodes.size())});
      townText_ += name;
      moreCodes_.insert(moreCodes_.end(), town.moreCodes.begin(), town.moreCodes.end());
    }
    city.towns = std::vector<Town>();
    cityInfo_.push_back({static_cast<uint32_t>(city.prefecture),
                         static_cast<uint32_t>(notListed_.size()),
                         static_cast<uint32_t>(city.notListedCodes.size())});
    notListed_.insert(notListed_.end(), city.notListedCodes.begin(), city.notListedCodes.end());
  }
  townGroups_.assign(SlotCount(groups.size()), TownGroup{});
  townStarts_.assign(size_t{1} << (kTownStartBits - 6), 0);
  const size_t groupMask = townGroups_.size() - 1;
  for (const TownGroup& group : groups) {
    const uint64_t hash = MixKey(group.key);
    const uint64_t bit = TownStartBit(hash);
    townStarts_[bit >> 6] |= uint64_t{1} << (bit & 63);
    size_t slot = hash & groupMask;
    while (townGroups_[slot].key != UINT64_MAX) slot = (slot + 1) & groupMask;
    townGroups_[slot] = group;
  }

  forms_.assign(SlotCount(formTexts.size()), Form{});
  const size_t formMask = forms_.size() - 1;
  for (size_t f = 0; f < formTexts.size(); ++f) {
    Form form;
    form.hash = HashText(formTexts[f]);
    form.textBegin = static_cast<uint32_t>(formText_.size());
    form.textLength = static_cast<uint32_t>(formTexts[f].size());
    formText_.append(formTexts[f]);
    form.citiesBegin = static_cast<uint32_t>(formCities_.size());
    form.citiesCount = static_cast<uint32_t>(citiesOfForm[f].size());
    formCities_.insert(formCities_.end(), citiesOfForm[f].begin(), citiesOfForm[f].end());
    size_t slot = form.hash & formMask;
    while (forms_[slot].textLength != 0) slot = (slot + 1) & formMask;
    forms_[slot] = form;
  }
  firstChars_.assign(SlotCount(lengthsByFirst.size()), FirstChar{});
  const size_t firstMask = firstChars_.size() - 1;
  for (auto& [key, lengths] : lengthsByFirst) {
    std::sort(lengths.begin(), lengths.end());
    size_t slot = MixKey(key) & firstMask;
    while (firstChars_[slot].key != UINT32_MAX) slot = (slot + 1) & firstMask;
    firstChars_[slot] = {key, static_cast<uint32_t>(formLengths_.size()),
                         static_cast<uint32_t>(lengths.size())};
    formLengths_.insert(formLengths_.end(), lengths.begin(), lengths.end());
  }
  cityByKey_.clear();
}

const SuggestionIndex::Form* SuggestionIndex::FindForm(std::string_view text,
                                                       uint64_t hash) const {
  const size_t mask = forms_.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const Form& form = forms_[slot];
    if (form.textLength == 0) return nullptr;
    if (form.hash == hash && form.textLength == text.size() &&
        std::memcmp(formText_.data() + form.textBegin, text.data(), text.size()) == 0)
      return &form;
  }
}

const SuggestionIndex::FirstChar* SuggestionIndex::FindFirstChar(uint32_t key) const {
  if (firstChars_.empty()) return nullptr;
  const size_t mask = firstChars_.size() - 1;
  for (size_t slot = MixKey(key) & mask;; slot = (slot + 1) & mask) {
    const FirstChar& first = firstChars_[slot];
    if (first.key == key) return &first;
    if (first.key == UINT32_MAX) return nullptr;
  }
}

bool SuggestionIndex::MayStartTown(uint64_t hash) const {
  const uint64_t bit = TownStartBit(hash);
  return (townStarts_[bit >> 6] >> (bit & 63) & 1) != 0;
}

const SuggestionIndex::TownGroup* SuggestionIndex::FindTownGroup(uint64_t key,
                                                                 uint64_t hash) const {
  const size_t mask = townGroups_.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const TownGroup& group = townGroups_[slot];
    if (group.key == key) return &group;
    if (group.key == UINT64_MAX) return nullptr;
  }
}

void SuggestionIndex::TakeLongestTown(std::string_view rest, const TownGroup& group,
                                      const IndexedTown*& best) const {
  const uint64_t head = HeadOf(rest);
  for (uint32_t t = group.begin; t < group.end; ++t) {
    const IndexedTown& town = towns_[t];
    if (town.textLength > rest.size() || ((head ^ town.head) & HeadMask(town.textLength)) != 0)
      continue;
    if (town.textLength > 8 && std::memcmp(rest.data() + 8, townText_.data() + town.textBegin + 8,
                                           town.textLength - 8) != 0)
      continue;
    if (best == nullptr || town.textLength > best->textLength) best = &town;
  }
}

void SuggestionIndex::CollectTowns(std::string_view text, std::span<Visit> visits,
                                   std::vector<uint32_t>& out) const {
  // The town area written right after the city, else anywhere after it; the longest name wins
  // (本町 and 本町通 both occur in 本町通３丁目). A city's towns are sorted by name, so those starting
  // with the character at a position stand together. Each step of the lookup is asked of memory
  // for all the cities (then for all the positions) before any of them is read, so that their
  // cache misses overlap instead of following each other.
  const size_t mask = townGroups_.size() - 1;
  for (Visit& visit : visits) {
    if (visit.end >= text.size()) continue;
    visit.key = TownGroupKey(visit.city, FirstCharKey(text, visit.end));
    visit.hash = MixKey(visit.key);
    const uint64_t bit = TownStartBit(visit.hash);
    __builtin_prefetch(&townStarts_[bit >> 6]);
    __builtin_prefetch(&townGroups_[visit.hash & mask]);
  }
  for (Visit& visit : visits) {
    if (visit.end >= text.size() || !MayStartTown(visit.hash)) continue;
    visit.group = FindTownGroup(visit.key, visit.hash);
    if (visit.group != nullptr) __builtin_prefetch(&towns_[visit.group->begin]);
  }
  for (const Visit& visit : visits) {
    if (visit.end >= text.size()) continue;
    const IndexedTown* best = nullptr;
    if (visit.group != nullptr) TakeLongestTown(text.substr(visit.end), *visit.group, best);
    if (best == nullptr) best = LongestTownAfter(text, visit.end, visit.city);
    if (best != nullptr) AppendCodesOnce(*best, out);
  }
}

const SuggestionIndex::IndexedTown* SuggestionIndex::LongestTownAfter(std::string_view text,
                                                                      size_t cityEnd,
                                                                      uint32_t city) const {
  struct Probe {
    size_t at;
    uint64_t key, hash;
    const TownGroup* group;
  };
  thread_local std::vector<Probe> probes;
  probes.clear();
  for (size_t at = cityEnd + CharLengthAt(text, cityEnd); at < text.size();
       at += CharLengthAt(text, at)) {
    const uint64_t key = TownGroupKey(city, FirstCharKey(text, at));
    const uint64_t hash = MixKey(key);
    const uint64_t bit = TownStartBit(hash);
    __builtin_prefetch(&townStarts_[bit >> 6]);
    probes.push_back({at, key, hash, nullptr});
  }
  size_t kept = 0;
  const size_t mask = townGroups_.size() - 1;
  for (const Probe& probe : probes) {
    if (!MayStartTown(probe.hash)) continue;
    __builtin_prefetch(&townGroups_[probe.hash & mask]);
    probes[kept++] = probe;
  }
  probes.resize(kept);
  for (Probe& probe : probes) {
    probe.group = FindTownGroup(probe.key, probe.hash);
    if (probe.group != nullptr) __builtin_prefetch(&towns_[probe.group->begin]);
  }
  const IndexedTown* best = nullptr;
  for (const Probe& probe : probes)
    if (probe.group != nullptr) TakeLongestTown(text.substr(probe.at), *probe.group, best);
  return best;
}

std::vector<std::string> SuggestionIndex::Suggest(std::string_view text) const {
  const PrefectureNames::Written written = prefectureNames_.AtStart(text);
  // Reused: a suggestion is looked up for every record that is not ＯＫ！.
  thread_local std::vector<uint32_t> found, notListed;
  thread_local std::vector<Visit> visits;  // the cities found, each once, and where they end
  struct FormProbe {
    size_t length;
    uint64_t hash;
  };
  thread_local std::vector<FormProbe> formProbes;
  found.clear();
  notListed.clear();
  visits.clear();
  // The city at the start (no prefecture written), or right after the written prefecture.
  size_t starts[2] = {0, std::string_view::npos};
  if (written.prefecture != PrefectureNames::npos) starts[1] = written.length;
  for (size_t at : starts) {
    if (at == std::string_view::npos) continue;
    // Every city form that starts here: try each length that a form has (their slots asked of
    // memory first, all together).
    if (at >= text.size()) continue;
    const FirstChar* first = FindFirstChar(FirstCharKey(text, at));
    if (first == nullptr) continue;
    formProbes.clear();
    for (uint32_t l = 0; l < first->lengthsCount; ++l) {
      const size_t length = formLengths_[first->lengthsBegin + l];
      if (length > text.size() - at) break;
      const uint64_t hash = HashText(text.substr(at, length));
      __builtin_prefetch(&forms_[hash & (forms_.size() - 1)]);
      formProbes.push_back({length, hash});
    }
    for (const FormProbe& probe : formProbes) {
      const Form* form = FindForm(text.substr(at, probe.length), probe.hash);
      if (form == nullptr) continue;
      for (uint32_t n = 0; n < form->citiesCount; ++n) {
        const uint32_t c = formCities_[form->citiesBegin + n];
        const CityInfo& city = cityInfo_[c];
        // After a written prefecture only its own cities count.
        if (at > 0 && city.prefecture != written.prefecture) continue;
        if (std::any_of(visits.begin(), visits.end(),
                        [c](const Visit& visit) { return visit.city == c; }))
          continue;
        visits.push_back({c, at + probe.length});
        for (uint32_t n = 0; n < city.notListedCount; ++n)
          AddCodeOnce(notListed, notListed_[city.notListedBegin + n]);
      }
    }
  }
  // The order in which codes are found does not matter: they are sorted.
  CollectTowns(text, visits, found);
  std::vector<uint32_t>& chosen = !found.empty() || visits.size() != 1 ? found : notListed;
  std::sort(chosen.begin(), chosen.end());
  // A code can have several numbers (it comes back later in the data): each is given once.
  thread_local std::vector<uint32_t> values;
  values.clear();
  for (uint32_t code : chosen) __builtin_prefetch(&codeValues_[code]);  // misses overlap
  for (uint32_t code : chosen) AddCodeOnce(values, codeValues_[code]);
  std::vector<std::string> codes;
  codes.reserve(values.size());
  for (uint32_t value : values) codes.push_back(CodeText(value));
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
