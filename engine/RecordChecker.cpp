#include "engine/RecordChecker.h"

#include "engine/BusinessCodes.h"
#include "engine/CheckRun.h"
#include "engine/PlaceNameFolding.h"
#include "platform/ShortText.h"
#include "platform/SjisText.h"
#include "engine/TextNormalisation.h"
#include "engine/TownWrittenForms.h"
#include "engine/Verdict.h"
#include "platform/PlatformError.h"
#include "platform/Sjis.h"
#include "platform/TextFile.h"

namespace norven {
namespace {

// Whether an address may write a floor (11F, １１階): it holds 階, F or f in some width. Most
// addresses of a building's code write none, and need not be folded to tell.
bool MayWriteFloor(const std::array<std::string, 5>& fields) {
  constexpr uint16_t kKai = 0x8A4B, kWideF = 0x8265, kWideSmallF = 0x8286;  // 階 Ｆ ｆ
  for (size_t f = 1; f <= 4; ++f) {
    const std::string& text = fields[f];
    for (size_t at = 0; at < text.size();) {
      const size_t length = CharLengthAt(text, at);
      if (length == 1) {
        if (text[at] == 'F' || text[at] == 'f') return true;
      } else {
        const uint16_t code = Cp932CodeAt(text, at);
        if (code == kKai || code == kWideF || code == kWideSmallF) return true;
      }
      at += length;
    }
  }
  return false;
}

// Whether the character at `at` of a folded address may carry a town area's name on (a longer
// name): not at the end, nor at a digit, which starts the block number.
bool MayGoOnAsName(std::string_view folded, size_t at) {
  return at + 1 < folded.size() && !IsWideDigitAt(folded, at);
}

constexpr size_t kCodeLength = 7;

const std::string& CloseParenthesis() {
  static const std::string text = Sjis("）");
  return text;
}

const std::string& ConversionErrorOutcome() {
  static const std::string text = Sjis("？,") + VerdictText(Verdict::ConversionError);
  return text;
}

[[noreturn]] void ThrowMissingField(const std::filesystem::path& file, size_t line) {
  throw PlatformError(kListIndexError, Sjis("リストのインデックスが範囲を超えています。\"") +
                                           PathForDisplay(file) + Sjis("\" の ") +
                                           std::to_string(line + 1) +
                                           Sjis(" 行目の項目が足りません。"));
}

}  // namespace

void RecordChecker::AddCandidate(const std::string& prefecture, const PrefectureTable::Line& line) {
  static const std::string separator = Sjis("／");
  static const std::string nextBuildings = Sjis("（次のビルを除く）");
  const auto i = static_cast<size_t>(candidateCount_);
  if (i == 0) {
    converted_.assign(prefecture);
    if (prefs_.size() != 1) {
      for (auto* list : {&prefs_, &cities_, &towns_}) list->resize(1);
      cutTowns_.resize(1);
      buildingFloors_.resize(1);
    }
  } else {
    converted_.append(separator).append(prefecture);
    for (auto* list : {&prefs_, &cities_, &towns_}) list->emplace_back();
    cutTowns_.emplace_back();
    buildingFloors_.emplace_back();
  }
  buildingFloors_[i] = -1;
  if (line.town.ends_with(CloseParenthesis()))
    if (const std::optional<uint32_t> floor = BuildingFloor(line.town))
      buildingFloors_[i] = static_cast<int32_t>(*floor);
  converted_.append(line.city);
  prefs_[i].assign(prefecture);
  cities_[i].assign(line.city);
  if (line.notListed) {
    converted_.append(UnspecifiableTown());
    towns_[i].assign(UnspecifiableTown());
    cutTowns_[i] = {0, static_cast<uint32_t>(towns_[i].size())};
  } else {
    if (line.nextBuildings)
      converted_.append(RemoveAll(line.town, nextBuildings));
    else
      converted_.append(line.town);
    towns_[i].assign(line.town);
    cutTowns_[i] = {static_cast<uint32_t>(line.cutStart), static_cast<uint32_t>(line.cutLength)};
  }
  ++candidateCount_;
}

RecordChecker::LookUpHint RecordChecker::HintFor(std::string_view postalField) const {
  LookUpHint hint;
  hint.code = NormalisePostalCode(postalField);  // short: no allocation
  const PostalIndex& index = run_->Index();
  if (hint.code.size() != kCodeLength || !index.packedRanges) return hint;
  hint.key = PostalCodeKey(hint.code).value;
  hint.prefectures = index.packedRanges->Holding(hint.key);
  return hint;
}

void RecordChecker::Prefetch(const LookUpHint& hint, PrefectureTable::PrefetchStep step) const {
  for (const uint32_t e : hint.prefectures)
    if (const PrefectureTable* table = run_->TableIfRead(e)) table->Prefetch(hint.key, step);
}

void RecordChecker::LookUp(const std::string& code) { LookUp(code, nullptr); }

void RecordChecker::LookUp(const std::string& code, const LookUpHint* hint) {
  candidateCount_ = 0;
  converted_.clear();
  const PostalIndex& index = run_->Index();
  const PostalCodeKey key(code);
  if (key.packed && index.packedRanges) {
    for (uint32_t e : hint != nullptr ? hint->prefectures : index.packedRanges->Holding(key.value))
      LookUpIn(e, key, code);
  } else {
    for (size_t e = 0; e < index.prefectures.size(); ++e)
      if (index.prefectures[e].Holds(key, code)) LookUpIn(e, key, code);
  }
  if (candidateCount_ == 0 && run_->Business() != nullptr) LookUpBusiness(code);
}

// A business's candidate is its prefecture, city and town area; the converted address also shows
// the street part, so that the user sees whose code it is.
void RecordChecker::LookUpBusiness(const std::string& code) {
  for (const BusinessAddress& business : run_->Business()->Find(code)) {
    PrefectureTable::Line line;
    line.city = business.city;
    line.town = business.town;
    const std::string_view cut = CutTownNameView(line.town);
    line.cutStart = static_cast<size_t>(cut.data() - line.town.data());
    line.cutLength = cut.size();
    AddCandidate(business.prefecture, line);
    converted_.append(business.street);
  }
}

void RecordChecker::LookUpIn(size_t e, const PostalCodeKey& key, const std::string& code) {
  const IndexedPrefecture& prefecture = run_->Index().prefectures[e];
  const PrefectureTable& table = run_->Table(e);
  // Lines are taken in file order; a line whose fields cannot be read stops the lookup where a
  // line-by-line scan would have stopped.
  const size_t brokenAt = table.FirstEmptyLine();
  const auto [first, count] = table.Find(key, code);
  for (uint32_t entry = first; entry < first + count; ++entry) {
    const PrefectureTable::Line line = table.Get(entry, lineFields_);
    if (line.number > brokenAt) break;
    if (line.fields < 3) ThrowMissingField(prefecture.file, line.number);
    AddCandidate(prefecture.name, line);
  }
  if (brokenAt != std::string_view::npos) ThrowMissingField(prefecture.file, brokenAt);
}

int RecordChecker::Match(std::string_view text, bool pairs, int startLevel, int candidate) {
  if (candidate < 0 || candidate >= candidateCount_)
    throw PlatformError(kListIndexError, Sjis("リストのインデックスが範囲を超えています (") +
                                             std::to_string(candidate) + Sjis(")。"));
  const auto i = static_cast<size_t>(candidate);
  if (startLevel >= 3) return startLevel;
  const auto find = pairs ? FindInPairs : FindAtCharStart;
  size_t from = 0;
  if (startLevel == 0) {
    const size_t p = find(text, prefs_[i], 0);
    if (p == std::string_view::npos) return 0;
    startLevel = 1;
    from = p + 1;  // one byte after the start of the prefecture, not after its end
  }
  if (startLevel == 1) {
    const size_t p = find(text, cities_[i], from);
    if (p == std::string_view::npos) return 1;
    from = p + 1;
  }
  if (towns_[i] == UnspecifiableTown()) return 3;
  // The candidate keeps its cut form (cutting a cut name changes nothing).
  auto& [offset, length] = cutTowns_[i];
  if (towns_[i].size() != length) {
    towns_[i].erase(offset + length).erase(0, offset);
    offset = 0;
  }
  return find(text, towns_[i], from) != std::string_view::npos ? 4 : 2;
}

bool RecordChecker::LacksOnlyThePrefecture() {
  // The address starts with a candidate's city, so nothing (no prefecture, right or wrong) stands
  // before it, and the match from the city on reaches the town. Every field that is not empty has
  // its full-width form: the strict match tried them all.
  size_t first = 0;
  while (first < 4 && !widened_[first]) ++first;
  if (first == 4) return false;
  const auto find = fullWidthPairs_[first] ? FindInPairs : FindAtCharStart;
  for (int i = 0; i < candidateCount_; ++i) {
    if (cities_[i].empty() || find(fullWidth_[first], cities_[i], 0) != 0) continue;
    int level = 1;
    for (size_t f = first; f < 4 && level < 3; ++f)
      if (widened_[f]) level = Match(fullWidth_[f], fullWidthPairs_[f], level, i);
    if (level >= 3) return true;
  }
  return false;
}

AddressTooLong::AddressTooLong()
    : PlatformError(kAddressTooLongError, Sjis("住所が ") + std::to_string(kMaxFoldedAddressBytes) +
                                              Sjis(" バイトを超えているため、照合できません。")) {}

void RecordChecker::FoldAddress(const std::array<std::string, 5>& fields) {
  if (fields[1].size() + fields[2].size() + fields[3].size() + fields[4].size() >
      kMaxFoldedAddressBytes)
    throw AddressTooLong();
  folded_.clear();
  for (size_t f = 1; f <= 4; ++f) {
    if (widened_[f - 1] && fullWidthPairs_[f - 1])
      AppendFoldedFullWidth(fullWidth_[f - 1], folded_, foldScratch_);
    else
      AppendFoldedPlaceName(fields[f], folded_, foldScratch_);
  }
  written_ = run_->Suggestions().Prefectures().AtStart(folded_);
}

int RecordChecker::TolerantLevel(int startLevel) {
  const PrefectureNames& names = run_->Suggestions().Prefectures();
  const bool matchPrefecture = startLevel == 0;
  const auto count = static_cast<size_t>(candidateCount_);
  // The candidates of one code mostly share their prefecture and city, and where the city is not
  // found their towns are not looked at. The cached forms of every city, and then the folded towns
  // of a city that is found, are asked of memory before any is read.
  nameHashes_.resize(2 * count);  // per candidate: its city's, its cut town's
  for (size_t c = 0; c < count; ++c)
    if (c == 0 || cities_[c] != cities_[c - 1]) {
      nameHashes_[2 * c] = HashText(cities_[c]);
      cityForms_.Prefetch(nameHashes_[2 * c]);
    }
  int level = startLevel;
  size_t prefecture = PrefectureNames::npos;
  const CityForms* city = nullptr;
  CityPlaces places;
  for (size_t c = 0; c < count; ++c) {
    const bool newPrefecture = c == 0 || prefs_[c] != prefs_[c - 1];
    const bool newCity = c == 0 || cities_[c] != cities_[c - 1];
    if (newPrefecture) prefecture = names.IndexOf(prefs_[c]);
    if (newCity)
      city = &cityForms_.Get(cities_[c], nameHashes_[2 * c], [](std::string_view name) {
        return MakeCityForms(FoldPlaceName(name));
      });
    if (newPrefecture || newCity) {
      places = FindCity(folded_, written_, prefecture, *city, matchPrefecture);
      codeCityNamed_ = codeCityNamed_ || places.Found();
      if (places.Found())
        for (size_t t = c; t < count && (t == c || cities_[t] == cities_[t - 1]); ++t) {
          nameHashes_[2 * t + 1] = HashText(CutTown(t));
          foldedTowns_.Prefetch(nameHashes_[2 * t + 1]);
        }
    }
    const bool unspecifiable = towns_[c] == UnspecifiableTown();
    std::string_view town;
    if (places.Found() && !unspecifiable)
      town = foldedTowns_.Get(CutTown(c), nameHashes_[2 * c + 1],
                              [](std::string_view name) { return FoldPlaceName(name); });
    if (places.Found() && !unspecifiable && !town.empty()) {
      // Where the town area stands, for the look-up of a longer one there (Check).
      townPlace_ = TownPlace(folded_, places, town);
      townLength_ = town.size();
      level = townPlace_.first != std::string::npos ? 4 : 2;
      if (level == 2 && WrittenByParts(folded_, places, town, buildingFloors_[c])) level = 4;
    } else {
      level = TownLevel(folded_, places, town, unspecifiable);
    }
    if (level >= 3) break;
  }
  return level;
}

// A high-rise building has a code for each floor, and the postal data's town area names the
// building: where the address writes the town area so (中央アエル１２階), the floor written after it
// must be the code's. A code's lines are all of one floor.
bool RecordChecker::FloorAgrees() {
  const int32_t floor = buildingFloors_[0];
  const std::string town = FoldPlaceName(CutTown(0));
  const size_t at = FindAtCharStart(folded_, town, 0);
  if (at == std::string::npos) return true;  // matched by its parts, floor and all
  const std::optional<uint32_t> written = WrittenFloor(folded_, at + town.size());
  return !written || *written == static_cast<uint32_t>(floor);
}

void RecordChecker::AppendSuggestedCodes(SuggestionIndex::UnlistedTowns unlisted) {
  run_->Suggestions().AppendSuggestion(folded_, written_, outcome_, suggestionScratch_, unlisted);
}

const std::string& RecordChecker::Check(const std::array<std::string, 5>& fields,
                                        std::exception_ptr& failure, const LookUpHint* hint) {
  const bool tolerant = run_->Tolerant();
  verdict_ = Verdict::ConversionError;
  lacksOnlyThePrefecture_ = false;
  codeCityNamed_ = false;
  widened_.fill(false);
  // With the tolerant setting every outcome has a third field, the suggested codes.
  auto conversionError = [&]() -> const std::string& {
    if (!tolerant) return ConversionErrorOutcome();
    FoldAddress(fields);
    outcome_.assign(ConversionErrorOutcome()).append(1, ',');
    AppendSuggestedCodes(SuggestionIndex::UnlistedTowns::Offered);
    return outcome_;
  };
  int start = 0;
  std::string code;
  try {
    if (tolerant) run_->Suggestions();
    code = hint != nullptr ? hint->code : NormalisePostalCode(fields[0]);
    if (code.size() != kCodeLength) return conversionError();
    LookUp(code, hint);
    if (candidateCount_ == 0) return conversionError();
    start = run_->StartLevel();
  } catch (...) {
    failure = std::current_exception();
    return ExceptionMarker();
  }

  int level = 4;
  bool folded = false;
  if (start < 4) {
    // A field takes its full-width form when first matched: most records reach level 3 on
    // their first address field, and the later ones are never looked at. The tolerant match
    // folds the forms made here.
    for (int i = 0; i < candidateCount_; ++i) {
      level = start;
      for (size_t f = 1; f <= 4; ++f) {
        if (fields[f].empty() || level >= 3) continue;
        if (!widened_[f - 1]) {
          fullWidth_[f - 1].clear();
          fullWidthPairs_[f - 1] = AppendFullWidth(fields[f], fullWidth_[f - 1]);
          widened_[f - 1] = true;
        }
        level = Match(fullWidth_[f - 1], fullWidthPairs_[f - 1], level, i);
      }
      if (level >= 3) break;
    }
    if (tolerant && level < 3) {
      FoldAddress(fields);
      folded = true;
      townPlace_ = {std::string::npos, std::string::npos};
      level = TolerantLevel(start);
      // A town area found by folding may be the start of a longer one of another code (八坂 in
      // 八坂菖蒲, once 阪 reads as 坂): the longest town area starting there decides. It is looked
      // up as if written right after the city.
      if (level == 4 && townPlace_.first != std::string::npos &&
          MayGoOnAsName(folded_, townPlace_.second + townLength_)) {
        const auto [cityEnd, townAt] = townPlace_;
        townProbe_.assign(folded_, 0, cityEnd).append(folded_, townAt);
        if (run_->Suggestions().TownRightAfterCity(townProbe_, written_, code,
                                                   suggestionScratch_) ==
            SuggestionIndex::TownFound::OfOtherCodes)
          level = 2;
      }
      // The town area in a form the postal data does not write (中央 for 中央町, 北3西4 for 北３条西,
      // 大黒埠頭 for 大黒ふ頭), which only one town area of the city can have: right after the city,
      // with the code.
      if (level < 3 && codeCityNamed_ &&  // the city of one of the candidates is found
          run_->Suggestions().TownRightAfterCity(folded_, written_, code, suggestionScratch_) ==
              SuggestionIndex::TownFound::OfTheCode)
        level = 4;
    }
  }
  if (tolerant && level == 4 && buildingFloors_[0] >= 0 && MayWriteFloor(fields)) {
    if (!folded) FoldAddress(fields);
    folded = true;
    if (!FloorAgrees()) level = 2;
  }
  verdict_ = level == 4   ? Verdict::Ok
             : level == 3 ? Verdict::PartlyOk
                          : Verdict::Unmatched;
  if (verdict_ == Verdict::Unmatched && start == 0 && !tolerant)
    lacksOnlyThePrefecture_ = LacksOnlyThePrefecture();
  outcome_.assign(converted_).append(1, ',').append(VerdictText(verdict_));
  if (tolerant) {
    outcome_ += ',';
    if (verdict_ != Verdict::Ok) {
      if (!folded) FoldAddress(fields);  // the strict match decided
      // A town area of the record's own city was matched (一部を除きＯＫ！) or the city found.
      const bool ownCity = level >= 3 || codeCityNamed_;
      AppendSuggestedCodes(ownCity ? SuggestionIndex::UnlistedTowns::Withheld
                                   : SuggestionIndex::UnlistedTowns::Offered);
    }
  }
  return outcome_;
}

}  // namespace norven
