#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/OpenTable.h"

namespace norven {

// The ways a city of the postal data may be written, folded (FoldPlaceName): the whole name; for
// "X郡Y町" also "Y町" (郡 left out); for a designated city's ward "X市Y区" also "Y区" (the city left
// out).
struct CityForms {
  std::string whole, withoutDistrict, wardOnly;  // empty when the form does not apply
};
CityForms MakeCityForms(std::string_view foldedCity);

// The prefecture names of the postal data, to tell whether and which prefecture an address is
// written with: its whole name or, but for 北海道, the name without 都/府/県.
class PrefectureNames {
 public:
  PrefectureNames() = default;
  explicit PrefectureNames(const std::vector<std::string>& names);  // as in the postal data

  struct Written {
    size_t prefecture = npos;  // index into the names; npos when none is written
    size_t length = 0;         // bytes of the folded address it takes
  };
  static constexpr size_t npos = static_cast<size_t>(-1);

  // The prefecture the folded address starts with (the longest form that fits).
  Written AtStart(std::string_view folded) const;

  // The index of a name as in the postal data, npos when it is not one of them.
  size_t IndexOf(std::string_view name) const;

 private:
  // The index of each name as given, the first one kept, in an open-addressing table by HashText:
  // IndexOf runs for every record that the strict match fails.
  struct NameSlot {
    uint64_t head = 0;  // HeadOf the name
    uint32_t length = 0;
    uint32_t index = UINT32_MAX;  // UINT32_MAX: a free slot
    bool Free() const { return index == UINT32_MAX; }
  };
  OpenTable<NameSlot> nameSlots_;
  std::vector<std::string> names_;  // as given
  struct Form {
    std::string text;  // folded
    size_t index;
    uint64_t head, headMask;  // HeadOf the text, HeadMask of its length
  };
  std::vector<Form> forms_;  // longest first
  // The forms by their first byte, in the order of forms_: AtStart runs for every record that
  // the strict match fails, so it tries only the few forms that can fit, eight bytes at a time.
  std::array<std::vector<uint32_t>, 256> formsByFirstByte_;
};

// One candidate address, folded. Its parts are the caller's, who keeps them for the match.
struct FoldedCandidate {
  size_t prefecture = PrefectureNames::npos;  // index in PrefectureNames
  const CityForms* city = nullptr;
  std::string_view town;       // the cut town-area name, folded
  bool unspecifiable = false;  // the town area is ≪町域名の特定不可≫
};

// The level (0-4, as the strict match's) that a folded address reaches against a candidate when
// the prefecture may be left out or written without 都/府/県, 郡 may be left out, and a designated
// city's ward may stand without its city. The prefecture and the city are taken at the start of the
// address (the city also right after the prefecture); a prefecture that is written and differs
// fails (unless the address starts with the candidate's city), and the town area must occur after
// the city as written. matchPrefecture false: any written prefecture is passed over.
int TolerantMatch(std::string_view foldedAddress, const FoldedCandidate& candidate,
                  const PrefectureNames& prefectures, bool matchPrefecture);

// The same in two steps, for trying several candidates against one address (written: the
// prefecture it starts with, prefectures.AtStart): where the candidate's city stands, which the
// candidates of one city share, and then the level with the town area, which needs the folded
// town only where the city is found.
struct CityPlaces {
  size_t ends[2] = {std::string_view::npos, std::string_view::npos};  // of the city, if found
  int levelWithout = 0;  // the level when the city is found nowhere
  bool Found() const {
    return ends[0] != std::string_view::npos || ends[1] != std::string_view::npos;
  }
};
CityPlaces FindCity(std::string_view foldedAddress, PrefectureNames::Written written,
                    size_t prefecture, const CityForms& city, bool matchPrefecture);
int TownLevel(std::string_view foldedAddress, const CityPlaces& places, std::string_view town,
              bool unspecifiable);
// Where TownLevel found the town area (4 with a town area): the end of the city before it and
// the town area's start; {npos, npos} when it did not.
std::pair<size_t, size_t> TownPlace(std::string_view foldedAddress, const CityPlaces& places,
                                    std::string_view town);

// Whether the address writes a town area that the postal data names in a form no address has:
// "X町の次に番地がくる場合" (a number in its range right after X, which may be the city itself), or
// a high-rise building's floor (中央アエル（１１階）: the town 中央, after it the building アエル, and
// the floor 11F / １１階 after that; for 地階・階層不明 a basement or no floor). foldedTown: the cut
// name folded; floor: the town area's BuildingFloor, -1 when it is no building's floor.
bool WrittenByParts(std::string_view foldedAddress, const CityPlaces& places,
                    std::string_view foldedTown, int32_t floor);

// Whether a number in the town area's range is written right after its place, the city ending
// at cityEnd of the folded address (the place may be the city itself).
struct NumberAfterPlace;
bool NumberAfterPlaceAt(std::string_view foldedAddress, size_t cityEnd,
                        const NumberAfterPlace& town);

// The folded address without the 大字 and 字 that addresses put inside town-area names (X町大字Y
// for the postal data's X町Y): where its town area is found in no other way, the suggestions look
// for it here.
std::string WithoutAza(std::string_view foldedAddress);

// Where a city form starts at position at of the folded address: the end of the longest form
// that does, or npos.
size_t CityEndAt(std::string_view foldedAddress, size_t at, const CityForms& city);

}  // namespace norven
