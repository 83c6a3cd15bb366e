#include "engine/SuggestionIndex.h"

#include <algorithm>
#include <cstring>

#include "engine/PlaceNameFolding.h"
#include "engine/TownWrittenForms.h"
#include "platform/ShortText.h"
#include "platform/SjisText.h"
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

// The bit of a first character in a city's townFirsts.
unsigned FirstCharBit(uint16_t first) { return (first * 0x9E3779B97F4A7C15ull) >> 58; }
bool MayStartWith(uint64_t townFirsts, uint16_t first) {
  return (townFirsts >> FirstCharBit(first) & 1) != 0;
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

// The second eight bytes of a text, as HeadOf gives the first (zero when it has no more).
uint64_t SecondHeadOf(std::string_view text) {
  return text.size() > 8 ? LoadUpTo8(text.data() + 8, text.size() - 8) : 0;
}

// The hash of a city form for the forms table, from its first sixteen bytes (HeadOf and
// SecondHeadOf) and its length: at a position of an address, the forms of every length are then
// hashed from two loads of its text.
uint64_t FormHash(uint64_t head, uint64_t second, size_t length) {
  return MixKey(MixKey(head ^ length) ^ second);
}

// Words of townBlocks_ that a name of length bytes takes.
size_t NameWords(size_t length) { return (length + 3) / 4; }


const std::string& SuggestedCodeSeparator() {
  static const std::string text = Sjis("／");
  return text;
}

// A code as the 推定郵便番号 column shows it: NNN-NNNN, or as it is when not seven characters.
void AppendCodeForColumn(std::string_view code, std::string& out) {
  if (code.size() != 7) {
    out.append(code);
    return;
  }
  char text[8];
  std::memcpy(text, code.data(), 3);
  text[3] = '-';
  std::memcpy(text + 4, code.data() + 3, 4);
  out.append(text, 8);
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

  const Code number = CodeOf(code);
  if (town == notListed) {
    AddCodeOnce(c.notListedCodes, number);
    return;
  }
  scratch_.clear();
  AppendFoldedPlaceName(CutTownNameView(town), scratch_, foldScratch_);
  if (scratch_.empty()) return;
  // Only names ending in ） (a building's floor) or 合 (場合) can be one of these.
  static const std::string close = Sjis("）"), ai = Sjis("合");
  if (town.ends_with(close))
    if (const std::optional<uint32_t> floor = BuildingFloor(town))
      c.floors.push_back({scratch_, *floor, number});
  if (scratch_.ends_with(ai) && ParseNumberAfterPlace(scratch_))
    numbered_.push_back({lastCity_, scratch_, number});
  // Lines of one town area (several codes by 丁目) mostly follow each other; others are merged
  // by Finish.
  if (c.towns.empty() || c.towns.back().name != scratch_) c.towns.emplace_back().name = scratch_;
  AddCodeOnce(c.towns.back(), number);
}

void SuggestionIndex::AddBuildings(City& city) {
  const Town* base = nullptr;
  for (size_t f = 0; f < city.floors.size(); ++f) {
    const Floor& floor = city.floors[f];
    // The building's town area: the longest that its name starts with, two characters left (the
    // same for the floors of a building, which follow each other).
    if (f == 0 || floor.name != city.floors[f - 1].name) {
      base = nullptr;
      for (const Town& town : city.towns)
        if (floor.name.size() >= town.name.size() + 4 && floor.name.starts_with(town.name) &&
            (base == nullptr || town.name.size() > base->name.size()))
          base = &town;
    }
    if (base == nullptr) continue;
    const std::string_view house = std::string_view(floor.name).substr(base->name.size());
    auto same = [&](const Building& b) { return b.town == base->name && b.house == house; };
    auto it = std::find_if(buildings_.begin() + cityBuildings_.back().begin, buildings_.end(), same);
    if (it == buildings_.end()) {
      buildings_.push_back({base->name, std::string(house), {}});
      it = buildings_.end() - 1;
    }
    it->floors.emplace_back(floor.floor, floor.code);
  }
  city.floors = std::vector<Floor>();
}

void SuggestionIndex::BuildingCodes(std::string_view text, Scratch& scratch) const {
  std::vector<Code>& codes = scratch.buildingCodes;
  codes.clear();
  for (const Visit& visit : scratch.visits) {
    const auto [begin, count] = cityBuildings_[visit.city];
    for (uint32_t b = begin; b < begin + count; ++b) {
      const Building& building = buildings_[b];
      const size_t town = FindAtCharStart(text, building.town, visit.end);
      if (town == std::string_view::npos) continue;
      const size_t house = FindAtCharStart(text, building.house, town + building.town.size());
      if (house == std::string_view::npos) continue;
      // Without a floor written the address may be of any floor: its code is not questioned.
      const std::optional<uint32_t> written = WrittenFloor(text, house + building.house.size());
      if (!written) continue;
      for (const auto& [floor, code] : building.floors)
        if (floor == *written) codes.push_back(code);
    }
  }
}

// A new number each time the code differs from the last line's, so that numbers follow the data.
SuggestionIndex::Code SuggestionIndex::CodeOf(std::string_view code) {
  uint32_t value = 0;
  if (code.size() == 7 && std::all_of(code.begin(), code.end(),
                                      [](char c) { return c >= '0' && c <= '9'; })) {
    for (char c : code) value = value * 10 + static_cast<uint32_t>(c - '0');
  } else {
    const auto [it, added] = oddCodeValues_.try_emplace(
        std::string(code), kOddCode | static_cast<uint32_t>(oddCodes_.size()));
    if (added) oddCodes_.emplace_back(code);
    value = it->second;
  }
  if (codeNumbers_ == 0 || value != lastCodeValue_) ++codeNumbers_;
  lastCodeValue_ = value;
  return {codeNumbers_ - 1, value};
}

std::string_view SuggestionIndex::CodeText(uint32_t value, char (&digits)[7]) const {
  if ((value & kOddCode) != 0) return oddCodes_[value & ~kOddCode];
  for (size_t i = 7; i-- > 0; value /= 10) digits[i] = static_cast<char>('0' + value % 10);
  return {digits, 7};
}

void SuggestionIndex::AddCodeOnce(std::vector<Code>& codes, Code code) {
  if (std::none_of(codes.begin(), codes.end(),
                   [&](const Code& c) { return c.number == code.number; }))
    codes.push_back(code);
}

void SuggestionIndex::AddCodeOnce(Town& town, Code code) {
  if (town.firstCode.number == UINT32_MAX)
    town.firstCode = code;
  else if (code.number != town.firstCode.number)
    AddCodeOnce(town.moreCodes, code);
}

SuggestionIndex::TownView SuggestionIndex::TownAt(const uint32_t* at) {
  const uint32_t length = at[0], codeCount = at[1];
  const uint32_t* name = at + 2 + 2 * size_t{codeCount};
  return {std::string_view(reinterpret_cast<const char*>(name), length), at + 2, codeCount,
          name + NameWords(length)};
}

// A town laid out for TownAt: its name's length, its codes' count, the codes, the name.
void SuggestionIndex::AppendTown(std::string_view name, std::span<const Code> codes) {
  const size_t at = townBlocks_.size();
  townBlocks_.resize(at + 2 + 2 * codes.size() + NameWords(name.size()), 0);
  uint32_t* o = townBlocks_.data() + at;
  *o++ = static_cast<uint32_t>(name.size());
  *o++ = static_cast<uint32_t>(codes.size());
  for (const Code& code : codes) {
    *o++ = code.number;
    *o++ = code.value;
  }
  std::memcpy(o, name.data(), name.size());
}

void SuggestionIndex::Finish() {
  prefectureNames_ = PrefectureNames(prefectureRaw_);
  // The cities of each form, in the order of the cities; the forms in the order first met.
  std::unordered_map<std::string_view, uint32_t> formNumbers;
  std::vector<std::string_view> formTexts;
  std::vector<std::vector<CityRef>> citiesOfForm;
  std::unordered_map<uint32_t, std::vector<uint32_t>> lengthsByFirst;
  std::vector<TownGroup> groups;
  std::vector<Code> codes;  // of one town name
  // The buildings on the towns' names as in the data; the room the towns take in townBlocks_ (at
  // most, as names of several lines are laid out once).
  size_t blockWords = 0;
  for (City& city : cities_) {
    cityBuildings_.push_back({static_cast<uint32_t>(buildings_.size()), 0});
    AddBuildings(city);
    cityBuildings_.back().count =
        static_cast<uint32_t>(buildings_.size()) - cityBuildings_.back().begin;
    for (const Town& town : city.towns)
      blockWords += 4 + 2 * town.moreCodes.size() + NameWords(town.name.size());
  }
  townBlocks_.reserve(blockWords);
  for (uint32_t i = 0; i < cities_.size(); ++i) {
    City& city = cities_[i];
    CityRef ref{i, static_cast<uint32_t>(city.prefecture), 0};
    // The first characters of the towns, and of the names after an old 町 or 村 (the only written
    // forms that do not start as their town does).
    uint64_t formFirsts = 0;
    for (const Town& town : city.towns) {
      ref.townFirsts |= uint64_t{1} << FirstCharBit(FirstCharKey(town.name, 0));
      if (const size_t after = AfterOldName(town.name); after != std::string_view::npos)
        formFirsts |= uint64_t{1} << FirstCharBit(FirstCharKey(town.name, after));
    }
    cityFormFirsts_.push_back(formFirsts);
    for (const std::string* form :
         {&city.forms.whole, &city.forms.withoutDistrict, &city.forms.wardOnly}) {
      if (form->empty()) continue;
      const auto [it, added] =
          formNumbers.try_emplace(*form, static_cast<uint32_t>(formTexts.size()));
      if (added) {
        formTexts.push_back(*form);
        citiesOfForm.emplace_back();
      }
      std::vector<CityRef>& list = citiesOfForm[it->second];
      if (list.empty() || list.back().city != i) list.push_back(ref);
      std::vector<uint32_t>& lengths = lengthsByFirst[FirstCharKey(*form, 0)];
      const auto length = static_cast<uint32_t>(form->size());
      if (std::find(lengths.begin(), lengths.end(), length) == lengths.end())
        lengths.push_back(length);
    }
    // Towns by name, one entry per name with all its codes. (Equal names stay in the order of the
    // data, so that their codes do; the sort moves views of the names, not the towns.)
    cityTowns_.push_back({static_cast<uint32_t>(townBlocks_.size()), 0});
    std::vector<std::pair<std::string_view, uint32_t>> order;
    order.reserve(city.towns.size());
    for (uint32_t t = 0; t < city.towns.size(); ++t) order.emplace_back(city.towns[t].name, t);
    std::sort(order.begin(), order.end());  // by name, then in the order of the data
    for (size_t o = 0; o < order.size();) {
      const std::string_view name = order[o].first;
      // The same name again: its codes join those of the first.
      codes.clear();
      for (; o < order.size() && order[o].first == name; ++o) {
        const Town& town = city.towns[order[o].second];
        AddCodeOnce(codes, town.firstCode);
        for (const Code& code : town.moreCodes) AddCodeOnce(codes, code);
      }
      const uint64_t key = TownGroupKey(i, FirstCharKey(name, 0));
      if (groups.empty() || groups.back().key != key)
        groups.push_back({key, static_cast<uint32_t>(townBlocks_.size()), 0});
      ++groups.back().count;
      AppendTown(name, codes);
    }
    cityTowns_.back().end = static_cast<uint32_t>(townBlocks_.size());
    city.towns = std::vector<Town>();
    cityNotListed_.push_back({static_cast<uint32_t>(notListed_.size()),
                              static_cast<uint32_t>(city.notListedCodes.size())});
    notListed_.insert(notListed_.end(), city.notListedCodes.begin(), city.notListedCodes.end());
  }
  townGroups_.Reset(groups.size());
  townStarts_.assign(size_t{1} << (kTownStartBits - 6), 0);
  for (const TownGroup& group : groups) {
    const uint64_t hash = MixKey(group.key);
    const uint64_t bit = TownStartBit(hash);
    townStarts_[bit >> 6] |= uint64_t{1} << (bit & 63);
    townGroups_.FreeSlot(hash) = group;
  }

  forms_.Reset(formTexts.size());
  for (size_t f = 0; f < formTexts.size(); ++f) {
    const std::string_view text = formTexts[f];
    Form form;
    form.head[0] = HeadOf(text);
    form.head[1] = SecondHeadOf(text);
    form.textBegin = static_cast<uint32_t>(formText_.size());
    form.textLength = static_cast<uint32_t>(text.size());
    formText_.append(text);
    form.first = citiesOfForm[f].front();
    form.moreBegin = static_cast<uint32_t>(formCities_.size());
    form.moreCount = static_cast<uint32_t>(citiesOfForm[f].size() - 1);
    formCities_.insert(formCities_.end(), citiesOfForm[f].begin() + 1, citiesOfForm[f].end());
    forms_.FreeSlot(FormHash(form.head[0], form.head[1], text.size())) = form;
  }
  firstChars_.Reset(lengthsByFirst.size());
  for (auto& [key, lengths] : lengthsByFirst) {
    std::sort(lengths.begin(), lengths.end());
    FirstChar& first = firstChars_.FreeSlot(MixKey(key));
    first.key = key;
    first.lengthsBegin = static_cast<uint32_t>(formLengths_.size());
    first.lengthsCount = static_cast<uint32_t>(lengths.size());
    while (first.inlineCount < std::min(lengths.size(), FirstChar::kInline) &&
           lengths[first.inlineCount] <= UINT8_MAX) {
      first.lengths[first.inlineCount] = static_cast<uint8_t>(lengths[first.inlineCount]);
      ++first.inlineCount;
    }
    formLengths_.insert(formLengths_.end(), lengths.begin(), lengths.end());
  }
  cityByKey_.clear();
  cityYForms_ = std::vector<CityYFormsSlot>(cities_.size());
}

const SuggestionIndex::Form* SuggestionIndex::FindForm(std::string_view text,
                                                       const FormProbe& probe) const {
  return forms_.Find(probe.hash, [&](const Form& form) {
    return form.textLength == text.size() && form.head[0] == probe.head &&
           form.head[1] == probe.second &&
           (text.size() <= 16 || std::memcmp(formText_.data() + form.textBegin + 16,
                                             text.data() + 16, text.size() - 16) == 0);
  });
}

const SuggestionIndex::FirstChar* SuggestionIndex::FindFirstChar(uint32_t key) const {
  return firstChars_.Find(MixKey(key), [key](const FirstChar& first) { return first.key == key; });
}

bool SuggestionIndex::MayStartTown(uint64_t hash) const {
  const uint64_t bit = TownStartBit(hash);
  return (townStarts_[bit >> 6] >> (bit & 63) & 1) != 0;
}

const SuggestionIndex::TownGroup* SuggestionIndex::FindTownGroup(uint64_t key,
                                                                 uint64_t hash) const {
  return townGroups_.Find(hash, [key](const TownGroup& group) { return group.key == key; });
}

// The longest town of the group that rest starts with, if longer than bestLength (the first of
// equally long ones; names are never empty).
void SuggestionIndex::TakeLongestTown(std::string_view rest, const TownGroup& group,
                                      const uint32_t*& best, uint32_t& bestLength) const {
  const uint64_t head = HeadOf(rest);
  const uint32_t* at = townBlocks_.data() + group.begin;
  for (uint32_t t = 0; t < group.count; ++t) {
    const TownView town = TownAt(at);
    const size_t length = town.name.size();
    if (length <= rest.size() && length > bestLength &&
        ((head ^ HeadOf(town.name)) & HeadMask(length)) == 0 &&
        (length <= 8 || std::memcmp(rest.data() + 8, town.name.data() + 8, length - 8) == 0)) {
      best = at;
      bestLength = static_cast<uint32_t>(length);
    }
    at = town.next;
  }
}

void SuggestionIndex::CollectTowns(std::string_view text, Scratch& scratch) const {
  std::vector<Visit>& visits = scratch.visits;
  std::vector<Code>& out = scratch.found;
  // The town area written right after the city, else anywhere after it; the longest name wins
  // (本町 and 本町通 both occur in 本町通３丁目). A city's towns are sorted by name, so those starting
  // with the character at a position stand together. Each step of the lookup is asked of memory
  // for all the cities (then for all the positions) before any of them is read, so that their
  // cache misses overlap instead of following each other.
  for (Visit& visit : visits) {
    if (visit.end >= text.size()) continue;
    const uint16_t first = FirstCharKey(text, visit.end);
    if (!MayStartWith(visit.townFirsts, first)) continue;  // visit.group stays null
    visit.key = TownGroupKey(visit.city, first);
    visit.hash = MixKey(visit.key);
    visit.probed = true;
    const uint64_t bit = TownStartBit(visit.hash);
    __builtin_prefetch(&townStarts_[bit >> 6]);
    townGroups_.Prefetch(visit.hash);
  }
  for (Visit& visit : visits) {
    if (!visit.probed || !MayStartTown(visit.hash)) continue;
    visit.group = FindTownGroup(visit.key, visit.hash);
    if (visit.group != nullptr) __builtin_prefetch(&townBlocks_[visit.group->begin]);
  }
  // Every character start of the address, made when a town is first looked for further on:
  // namesakes of a ward (中央区 of a dozen cities) each look there.
  std::vector<Position>& positions = scratch.positions;
  positions.clear();
  for (const Visit& visit : visits) {
    if (visit.end >= text.size()) continue;
    const uint32_t* best = nullptr;
    uint32_t bestLength = 0;
    if (visit.group != nullptr)
      TakeLongestTown(text.substr(visit.end), *visit.group, best, bestLength);
    // A town in another written form, right after the city only, unless a town's own name stands
    // there and the name does not go on after it (a block number, a building's name, nothing:
    // nearly every address that names a town).
    // The city's forms are made only when one may start there: as one of its towns does, or as
    // what follows a 町 or 村 inside a name.
    const bool formMayStart =
        visit.group != nullptr ||
        (visit.end < text.size() &&
         MayStartWith(cityFormFirsts_[visit.city], FirstCharKey(text, visit.end)));
    const size_t after = visit.end + bestLength;  // where a town's own name ends, if any
    if (formMayStart && after < text.size() && (best == nullptr || NameMayGoOnAt(text, after)))
      if (const uint32_t* form = LongestFormAt(visit, text.substr(visit.end), bestLength))
        best = form;
    // A town written with kanji for kana or kana for kanji (大黒埠頭 for 大黒ふ頭), likewise.
    if (const size_t end = visit.end + bestLength;
        end < text.size() && (best == nullptr || NameMayGoOnAt(text, end)))
      if (const uint32_t* town = LongestByReadingsAt(visit.city, text.substr(visit.end), bestLength))
        best = town;
    if (best == nullptr && !scratch.rightAfterCityOnly) {
      if (positions.empty())
        for (size_t at = 0; at < text.size(); at += CharLengthAt(text, at))
          positions.push_back({at, FirstCharKey(text, at)});
      best = LongestTownAfter(text, positions, visit, scratch.townProbes);
    }
    if (best == nullptr) continue;
    const TownView town = TownAt(best);
    for (uint32_t c = 0; c < town.codeCount; ++c)
      out.push_back({town.codes[2 * c], town.codes[2 * c + 1]});  // made unique by the caller
  }
}

const uint32_t* SuggestionIndex::LongestTownAfter(std::string_view text,
                                                  std::span<const Position> positions,
                                                  const Visit& visit,
                                                  std::vector<TownProbe>& probes) const {
  probes.clear();
  // From the character after the one the city ends at (a city ends at a character start).
  const auto after = std::upper_bound(positions.begin(), positions.end(), visit.end,
                                      [](size_t end, const Position& p) { return end < p.at; });
  for (auto p = after; p != positions.end(); ++p) {
    if (!MayStartWith(visit.townFirsts, p->first)) continue;
    const uint64_t key = TownGroupKey(visit.city, p->first);
    const uint64_t hash = MixKey(key);
    const uint64_t bit = TownStartBit(hash);
    __builtin_prefetch(&townStarts_[bit >> 6]);
    probes.push_back({p->at, key, hash, nullptr});
  }
  size_t kept = 0;
  for (const TownProbe& probe : probes) {
    if (!MayStartTown(probe.hash)) continue;
    townGroups_.Prefetch(probe.hash);
    probes[kept++] = probe;
  }
  probes.resize(kept);
  for (TownProbe& probe : probes) {
    probe.group = FindTownGroup(probe.key, probe.hash);
    if (probe.group != nullptr) __builtin_prefetch(&townBlocks_[probe.group->begin]);
  }
  const uint32_t* best = nullptr;
  uint32_t bestLength = 0;
  for (const TownProbe& probe : probes)
    if (probe.group != nullptr)
      TakeLongestTown(text.substr(probe.at), *probe.group, best, bestLength);
  return best;
}

void SuggestionIndex::SuggestedValues(std::string_view text, PrefectureNames::Written written,
                                      Scratch& scratch, UnlistedTowns unlisted) const {
  std::vector<Code>& found = scratch.found;
  std::vector<Visit>& visits = scratch.visits;
  std::vector<uint32_t>& values = scratch.values;
  values.clear();
  CollectCodes(text, written, scratch);
  // 大字 or 字 inside a town area's name (X町大字Y for X町Y): the town areas found without them
  // too. Those found as written stay (万字 is part of some names).
  static const std::string aza = Sjis("字");
  const std::string plain =
      FindAtCharStart(text, aza, 0) == std::string_view::npos ? std::string() : WithoutAza(text);
  std::string_view visited = text;  // the text whose cities are in visits
  if (!plain.empty() && plain.size() != text.size()) {
    scratch.foundAsWritten.swap(found);
    CollectCodes(plain, prefectureNames_.AtStart(plain), scratch);
    found.insert(found.end(), scratch.foundAsWritten.begin(), scratch.foundAsWritten.end());
    visited = plain;
  }
  // A building named after its town area (中央１－３－１アエル１２階): the code of its floor.
  BuildingCodes(visited, scratch);
  if (!scratch.buildingCodes.empty()) found.swap(scratch.buildingCodes);
  // A town area named by the number after a place (境町の次に番地がくる場合).
  for (const Numbered& numbered : numbered_)
    for (const Visit& visit : visits)
      if (visit.city == numbered.city &&
          NumberAfterPlaceAt(visited, visit.end, *ParseNumberAfterPlace(numbered.town)))
        found.push_back(numbered.code);
  if (found.empty() && visits.size() == 1 && unlisted == UnlistedTowns::Offered) {
    const NotListed& notListed = cityNotListed_[visits[0].city];
    found.assign(notListed_.begin() + notListed.begin,
                 notListed_.begin() + notListed.begin + notListed.count);
  }
  // In the order of the data, each once (several cities or towns can give a code); a code can
  // also have several numbers (it comes back later in the data).
  std::sort(found.begin(), found.end(),
            [](const Code& a, const Code& b) { return a.number < b.number; });
  for (size_t i = 0; i < found.size(); ++i)
    if ((i == 0 || found[i].number != found[i - 1].number) &&
        std::find(values.begin(), values.end(), found[i].value) == values.end())
      values.push_back(found[i].value);
}

void SuggestionIndex::CollectCodes(std::string_view text, PrefectureNames::Written written,
                                   Scratch& scratch) const {
  std::vector<Visit>& visits = scratch.visits;
  std::vector<FormProbe>& formProbes = scratch.formProbes;
  scratch.found.clear();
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
    const size_t rest = text.size() - at;
    const uint64_t head = HeadOf(text.substr(at)), second = SecondHeadOf(text.substr(at));
    for (uint32_t l = 0; l < first->lengthsCount; ++l) {
      const size_t length =
          l < first->inlineCount ? first->lengths[l] : formLengths_[first->lengthsBegin + l];
      if (length > rest) break;
      FormProbe probe{length, head & HeadMask(length),
                      length > 8 ? second & HeadMask(length - 8) : 0};
      probe.hash = FormHash(probe.head, probe.second, length);
      forms_.Prefetch(probe.hash);
      formProbes.push_back(probe);
    }
    for (const FormProbe& probe : formProbes) {
      const Form* form = FindForm(text.substr(at, probe.length), probe);
      if (form == nullptr) continue;
      for (uint32_t n = 0; n <= form->moreCount; ++n) {
        const CityRef city = n == 0 ? form->first : formCities_[form->moreBegin + n - 1];
        // After a written prefecture only its own cities count.
        if (at > 0 && city.prefecture != written.prefecture) continue;
        if (std::any_of(visits.begin(), visits.end(),
                        [&](const Visit& visit) { return visit.city == city.city; }))
          continue;
        visits.push_back({city.city, at + probe.length, city.townFirsts});
      }
    }
  }
  CollectTowns(text, scratch);
}

SuggestionIndex::TownFound SuggestionIndex::TownRightAfterCity(std::string_view text,
                                                                PrefectureNames::Written written,
                                                                std::string_view code,
                                                                Scratch& scratch) const {
  scratch.rightAfterCityOnly = true;
  SuggestedValues(text, written, scratch, UnlistedTowns::Withheld);
  scratch.rightAfterCityOnly = false;
  if (scratch.values.empty()) return TownFound::None;
  uint32_t value = 0;
  for (char c : code) value = value * 10 + static_cast<uint32_t>(c - '0');
  return std::find(scratch.values.begin(), scratch.values.end(), value) == scratch.values.end()
             ? TownFound::OfOtherCodes
             : TownFound::OfTheCode;
}

std::vector<std::string> SuggestionIndex::Suggest(std::string_view text) const {
  std::vector<std::string> codes;
  char digits[7];
  Scratch scratch;
  SuggestedValues(text, prefectureNames_.AtStart(text), scratch);
  for (uint32_t value : scratch.values) codes.emplace_back(CodeText(value, digits));
  return codes;
}

void SuggestionIndex::AppendSuggestion(std::string_view text, PrefectureNames::Written written,
                                       std::string& out, Scratch& scratch,
                                       UnlistedTowns unlisted) const {
  const size_t start = out.size();
  char digits[7];
  SuggestedValues(text, written, scratch, unlisted);
  for (uint32_t value : scratch.values) {
    if (out.size() != start) out += SuggestedCodeSeparator();
    AppendCodeForColumn(CodeText(value, digits), out);
  }
}

std::string FormatSuggestedCodes(const std::vector<std::string>& codes) {
  std::string out;
  for (const std::string& code : codes) {
    if (!out.empty()) out += SuggestedCodeSeparator();
    AppendCodeForColumn(code, out);
  }
  return out;
}

}  // namespace norven
