#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/PlatformError.h"
#include "platform/NameCache.h"
#include "engine/PlaceNameFolding.h"
#include "engine/PrefectureTable.h"
#include "engine/SuggestionIndex.h"
#include "engine/TolerantMatch.h"
#include "engine/Verdict.h"
#include "platform/CommaFields.h"

namespace norven {

class CheckRun;
struct PostalCodeKey;

// The most address text (the four address fields together) that the tolerant match folds. No real
// address comes near it; folding costs memory and time in proportion (tens of bytes per byte), so
// a longer address is refused: Check throws AddressTooLong.
inline constexpr size_t kMaxFoldedAddressBytes = 64 * 1024;

inline constexpr const char* kAddressTooLongError = "AddressTooLongError";

class AddressTooLong : public PlatformError {
 public:
  AddressTooLong();
};

// Checks the records of one run, one after another: the per-record work of the engine (postal
// code lookup, address matching, verdict). Holds the candidates of the last lookup and its scratch
// space, so each thread that checks has its own; the run behind it is shared.
class RecordChecker {
 public:
  explicit RecordChecker(CheckRun& run) : run_(&run) {}

  // Goes on with another run; the candidates stay until the next lookup.
  void UseRun(CheckRun& run) { run_ = &run; }

  // fields: postal code, address 1 to 4 (cp932). Returns the outcome: converted address + "," +
  // verdict, "？,住所変換エラー！", or "例外発生！" when a file could not be read; the failure is
  // then in *failure for the caller's exception report (nothing is shown here). A tolerant run
  // adds a third field, the suggested codes (empty for ＯＫ！). hint: HintFor(fields[0]) when the
  // caller took it, which spares the check normalising the code and finding its prefectures again.
  struct LookUpHint;
  const std::string& Check(const std::array<std::string, 5>& fields, std::exception_ptr& failure,
                           const LookUpHint* hint = nullptr);
  // The verdict of the last Check that gave one.
  Verdict LastVerdict() const { return verdict_; }
  // Whether the last Check gave 住所アンマッチ！ only because the address names no prefecture: a
  // strict run matching the prefecture, an address that starts with a candidate's city, and the
  // match from the city on reaching the town. A list written without prefectures fails so
  // throughout.
  bool LastLacksOnlyThePrefecture() const { return lacksOnlyThePrefecture_; }

  // Checks of a batch of records go faster when the memory of their lookups is asked for ahead:
  // take a hint for each record's postal code field, then Prefetch its steps in order, each some
  // time (a few records' work) after the one before, then check it with the hint. Nothing changes
  // but the time: a code that does not convert, or a prefecture not read yet, is left out.
  struct LookUpHint {
    std::string code;                       // the field's code, normalised
    std::span<const uint32_t> prefectures;  // whose tables may hold it (a code that converts)
    uint64_t key = 0;
  };
  LookUpHint HintFor(std::string_view postalField) const;
  void Prefetch(const LookUpHint& hint, PrefectureTable::PrefetchStep step) const;

  // Looks up a normalised code: fills the candidates and the converted address. Throws
  // PlatformError when a work file cannot be read.
  void LookUp(const std::string& code);
  const std::string& Converted() const { return converted_; }

  // The match level (0-4) that fullWidth (an address in its full-width form; pairs: it holds only
  // two-byte characters) reaches against candidate i from startLevel (0-2).
  int Match(std::string_view fullWidth, bool pairs, int startLevel, int candidate);

  int CandidateCount() const { return candidateCount_; }
  const std::vector<std::string>& Prefectures() const { return prefs_; }
  const std::vector<std::string>& Cities() const { return cities_; }
  const std::vector<std::string>& Towns() const { return towns_; }

 private:
  void LookUp(const std::string& code, const LookUpHint* hint);
  void LookUpIn(size_t prefecture, const PostalCodeKey& key, const std::string& code);
  void LookUpBusiness(const std::string& code);
  void AddCandidate(const std::string& prefecture, const PrefectureTable::Line& line);
  // The tolerant match: the address fields folded and joined (and the prefecture they start
  // with), the level they reach, the codes appended to outcome_.
  void FoldAddress(const std::array<std::string, 5>& fields);
  int TolerantLevel(int startLevel);
  std::string_view CutTown(size_t candidate) const {
    const auto [offset, length] = cutTowns_[candidate];
    return std::string_view(towns_[candidate]).substr(offset, length);
  }
  // unlisted: whether the city's code for towns not listed may be suggested (not when the
  // record's own code belongs to the city the address names: see SuggestionIndex::UnlistedTowns).
  // Whether the floor written after a building's town area is its code's (true for no building).
  bool FloorAgrees();
  void AppendSuggestedCodes(SuggestionIndex::UnlistedTowns unlisted);
  // The address fields (widened) against the candidates: see LastLacksOnlyThePrefecture.
  bool LacksOnlyThePrefecture();

  CheckRun* run_;
  std::vector<std::string> prefs_, cities_, towns_;
  std::vector<std::pair<uint32_t, uint32_t>> cutTowns_;  // CutTownName of towns_[i]: offset, length
  // BuildingFloor of towns_[i] as read (the match cuts towns_[i]); -1 for no building's floor.
  std::vector<int32_t> buildingFloors_;
  int candidateCount_ = 0;
  std::string converted_;
  std::string outcome_;
  Verdict verdict_ = Verdict::ConversionError;
  bool lacksOnlyThePrefecture_ = false;
  bool codeCityNamed_ = false;  // the tolerant match found the city of a candidate in the address
  // Where the tolerant match found the town area (city end, town start), and the address with
  // the town area moved right after the city, to look up the longest town area there.
  std::pair<size_t, size_t> townPlace_{std::string::npos, std::string::npos};
  size_t townLength_ = 0;
  std::string townProbe_;
  std::string folded_;  // address fields 1-4 of the record, folded and joined
  FoldScratch foldScratch_;
  SuggestionIndex::Scratch suggestionScratch_;
  PrefectureNames::Written written_;  // the prefecture folded_ starts with
  // The city forms of each city and the folded town area (by its cut name) of each town met as a
  // candidate: folding them again for every record that the strict match fails would cost more
  // than the match itself.
  NameCache<CityForms> cityForms_;
  NameCache<std::string> foldedTowns_;
  std::vector<uint64_t> nameHashes_;  // of the candidates' city and cut town names, in turn
  CommaFields lineFields_;                // of the prefecture file line being taken
  std::array<std::string, 4> fullWidth_;  // address fields 1-4 in their full-width form
  std::array<bool, 4> fullWidthPairs_{};
  std::array<bool, 4> widened_{};  // fullWidth_ holds the field of this record
};

}  // namespace norven
