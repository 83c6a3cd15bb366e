/*
 * Grades a folded address against one candidate when parts of the place name may be left out or
 * written differently. FindCity turns the prefecture found by AtStart into at most two city ends
 * kept in CityPlaces. TownLevel and TownPlace then search for the town area only behind those
 * ends, first as spelled, then with 大字 or 字 put in. WrittenByParts takes the same city ends for
 * numbered places and building floors. Positions and lengths are byte offsets into the folded
 * cp932 text, so the searches move by whole characters.
 */
#include "engine/TolerantMatch.h"

#include <algorithm>
#include <cstring>

#include "engine/PlaceNameFolding.h"
#include "engine/TownWrittenForms.h"
#include "platform/Cp932.h"
#include "platform/ShortText.h"
#include "platform/SjisText.h"
#include "platform/Sjis.h"

namespace norven {
namespace {

// An empty name never matches, which is how the empty members of CityForms drop out. The bound on
// at comes first because substr throws beyond the end.
bool StartsAt(std::string_view text, size_t at, std::string_view name) {
  return !name.empty() && at <= text.size() && StartsWithShort(text.substr(at), name);
}

// Whether the town area is written at `at` with 大字 or 字 put in after one of its characters
// (X町大字Y, 保原町字西町 for the postal data's X町Y, 保原町西町): addresses keep the old village
// names' 大字/字 that the postal data leaves out. Nothing else may differ.
bool TownWithAzaAt(std::string_view text, size_t at, std::string_view town) {
  static const std::string oaza = Sjis("大字"), aza = Sjis("字");
  size_t i = 0, j = at;
  bool skipped = false;
  while (i < town.size()) {
    const std::string_view rest = town.substr(i);
    // Nothing is skipped before the first character, nor where the town itself goes on with 大字 or
    // 字, which must then match as written. For 保原町西町 against 保原町字西町, j steps over 字 at i = 6 and 西
    // is compared next.
    if (i > 0 && !rest.starts_with(aza) && !rest.starts_with(oaza)) {
      for (const std::string& word : {oaza, aza})
        if (StartsAt(text, j, word)) {
          j += word.size();
          skipped = true;
          break;
        }
    }
    const size_t length = CharLengthAt(town, i);
    if (j + length > text.size() || text.compare(j, length, town, i, length) != 0) return false;
    i += length;
    j += length;
  }
  // An exact spelling gives false here; TownPlace has already looked for that one.
  return skipped;
}

// Where the town area stands after `from` written so (TownWithAzaAt), or npos.
size_t FindTownWithAza(std::string_view text, std::string_view town, size_t from) {
  // The town's first character serves as the anchor, and each place it occurs is tried in full.
  // The town must not be empty.
  for (size_t p = FindAtCharStart(text, town.substr(0, CharLengthAt(town, 0)), from);
       p != std::string_view::npos;
       p = FindAtCharStart(text, town.substr(0, CharLengthAt(town, 0)), p + 1))
    if (TownWithAzaAt(text, p, town)) return p;
  return std::string_view::npos;
}

// Whether a number in the range stands at `at` (a 番地, written in full-width digits once folded).
bool NumberInRangeAt(std::string_view text, size_t at, const NumberAfterPlace& town) {
  uint64_t value = 0;
  // Ten digits at most are read, which cannot overflow 64 bits. The second byte of ０ is 0x4F, so
  // １２ (0x50, 0x51) gives 1, then 1 * 10 + 2 = 12.
  size_t digits = 0;
  for (; IsWideDigitAt(text, at) && digits < 10; at += 2, ++digits)
    value = value * 10 + (static_cast<unsigned char>(text[at + 1]) - 0x4F);
  return digits > 0 && value >= town.first && value <= town.last;
}

bool NumberAfterPlaceWritten(std::string_view text, const CityPlaces& places,
                             const NumberAfterPlace& town) {
  for (size_t end : places.ends)
    if (end != std::string_view::npos && NumberAfterPlaceAt(text, end, town)) return true;
  return false;
}

// The building's town area split into the town before it and the building's name (of two
// characters at least), each found after the city, the name after the town; then the floor.
bool BuildingWritten(std::string_view text, const CityPlaces& places, std::string_view town,
                     uint32_t floor) {
  // The split moves by whole characters and leaves at least four bytes for the building. A
  // ten-byte name such as 中央アエル is split after 2, 4 and 6 bytes.
  for (size_t split = CharLengthAt(town, 0); split + 4 <= town.size();
       split += CharLengthAt(town, split)) {
    const std::string_view base = town.substr(0, split), building = town.substr(split);
    for (size_t end : places.ends) {
      if (end == std::string_view::npos) continue;
      const size_t at = FindAtCharStart(text, base, end);
      if (at == std::string_view::npos) continue;
      const size_t name = FindAtCharStart(text, building, at + base.size());
      if (name == std::string_view::npos) continue;
      const std::optional<uint32_t> written = WrittenFloor(text, name + building.size());
      // Floor 0 accepts a missing floor or a written 0. Another floor needs the same number, and
      // an empty optional never equals it. A mismatch goes on to the next city end or split.
      if (floor == 0 ? !written || *written == 0 : written == floor) return true;
    }
  }
  return false;
}

}  // namespace

bool NumberAfterPlaceAt(std::string_view text, size_t cityEnd, const NumberAfterPlace& town) {
  // The place is a town area right after the city, or the city itself (境町 of 猿島郡境町).
  if (StartsAt(text, cityEnd, town.place) &&
      NumberInRangeAt(text, cityEnd + town.place.size(), town))
    return true;
  // The size test keeps the unsigned subtraction from wrapping. In 猿島郡境町 the city ends at 10 and
  // 境町 takes 4 bytes, so bytes 6 to 9 are compared and the number is read from 10.
  return cityEnd >= town.place.size() &&
         text.substr(cityEnd - town.place.size(), town.place.size()) == town.place &&
         NumberInRangeAt(text, cityEnd, town);
}

bool WrittenByParts(std::string_view text, const CityPlaces& places, std::string_view foldedTown,
                    int32_t floor) {
  // A building's floor settles the answer alone; the numbered form is tried only for a negative
  // floor.
  if (floor >= 0)
    return BuildingWritten(text, places, foldedTown, static_cast<uint32_t>(floor));
  if (const auto numbered = ParseNumberAfterPlace(foldedTown))
    return NumberAfterPlaceWritten(text, places, *numbered);
  return false;
}

std::string WithoutAza(std::string_view text) {
  static const std::string oaza = Sjis("大字"), aza = Sjis("字");
  // 大字 also contains 字, so this one search rules out both words.
  if (FindAtCharStart(text, aza, 0) == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    if (StartsAt(text, at, oaza)) {
      at += oaza.size();
    } else if (StartsAt(text, at, aza)) {
      at += aza.size();
    } else {
      // Copying whole characters keeps at on a character start, so a second byte is never taken
      // for the start of a word.
      const size_t length = CharLengthAt(text, at);
      out.append(text.substr(at, length));
      at += length;
    }
  }
  return out;
}

CityForms MakeCityForms(std::string_view foldedCity) {
  static const std::string gun = Sjis("郡"), shi = Sjis("市"), ku = Sjis("区");
  CityForms forms;
  forms.whole.assign(foldedCity);
  // The district is the name up to the first 郡 (赤穂郡上郡町 is 上郡町 of 赤穂郡).
  const size_t gunAt = FindAtCharStart(foldedCity, gun, 0);
  // 郡山市 has 郡 at 0 and gets no short form. In 赤穂郡上郡町 the first 郡 is at 4, leaving 上郡町 from byte 6.
  if (gunAt != std::string_view::npos && gunAt > 0 && gunAt + gun.size() < foldedCity.size())
    forms.withoutDistrict.assign(foldedCity.substr(gunAt + gun.size()));
  // A designated city's ward: "X市Y区" with X and Y not empty.
  const size_t shiAt = FindAtCharStart(foldedCity, shi, 0);
  if (shiAt != std::string_view::npos && shiAt > 0) {
    const std::string_view ward = foldedCity.substr(shiAt + shi.size());
    // 四日市市 leaves only 市 after its first 市, too short for a ward.
    if (ward.size() > ku.size() && ward.ends_with(ku)) forms.wardOnly.assign(ward);
  }
  return forms;
}

PrefectureNames::PrefectureNames(const std::vector<std::string>& names) {
  static const std::string suffixes[] = {Sjis("都"), Sjis("府"), Sjis("県")};
  // Must be set before the loop, since IndexOf compares against names_ while the table is being
  // filled.
  names_ = names;
  nameSlots_.Reset(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    if (IndexOf(names[i]) == npos)
      nameSlots_.FreeSlot(HashText(names[i])) = {
          HeadOf(names[i]), static_cast<uint32_t>(names[i].size()), static_cast<uint32_t>(i)};
    const std::string folded = FoldPlaceName(names[i]);
    if (folded.empty()) continue;
    auto add = [&](std::string text) {
      // Both values are taken before text is moved into the form.
      const uint64_t head = HeadOf(text), mask = HeadMask(text.size());
      forms_.push_back({std::move(text), i, head, mask});
    };
    add(folded);
    // More than two bytes must remain. 京都府 gives 京都, and as the suffixes are tested on the full
    // name only, 京都 is not cut again to 京.
    for (const std::string& suffix : suffixes)
      if (folded.size() > suffix.size() + 2 && folded.ends_with(suffix))
        add(folded.substr(0, folded.size() - suffix.size()));
  }
  // AtStart returns the first form that fits, so 京都府 has to come before 京都. The lists below hold
  // positions in forms_ and must be built after this sort.
  std::stable_sort(forms_.begin(), forms_.end(),
                   [](const Form& a, const Form& b) { return a.text.size() > b.text.size(); });
  for (size_t f = 0; f < forms_.size(); ++f)
    formsByFirstByte_[static_cast<unsigned char>(forms_[f].text[0])].push_back(
        static_cast<uint32_t>(f));
}

PrefectureNames::Written PrefectureNames::AtStart(std::string_view folded) const {
  if (folded.empty()) return {};
  const uint64_t head = HeadOf(folded);
  for (uint32_t f : formsByFirstByte_[static_cast<unsigned char>(folded[0])]) {
    const Form& form = forms_[f];
    // The masked head compares up to eight bytes at once. The length test must precede the memcmp,
    // which reads both texts beyond byte 8.
    if ((head & form.headMask) != form.head || form.text.size() > folded.size()) continue;
    if (form.text.size() <= 8 ||
        std::memcmp(folded.data() + 8, form.text.data() + 8, form.text.size() - 8) == 0)
      return {form.index, form.text.size()};
  }
  return {};
}

size_t PrefectureNames::IndexOf(std::string_view name) const {
  const uint64_t head = HeadOf(name);
  // The hash only picks where to look; length, head and remaining bytes decide, so a collision
  // cannot return another name's index.
  const NameSlot* slot = nameSlots_.Find(HashText(name), [&](const NameSlot& s) {
    return s.length == name.size() && s.head == head &&
           (name.size() <= 8 || std::memcmp(names_[s.index].data() + 8, name.data() + 8,
                                            name.size() - 8) == 0);
  });
  return slot != nullptr ? slot->index : npos;
}

size_t CityEndAt(std::string_view text, size_t at, const CityForms& city) {
  size_t end = std::string_view::npos;
  for (const std::string* form : {&city.whole, &city.withoutDistrict, &city.wardOnly})
    if (StartsAt(text, at, *form) && (end == std::string_view::npos || at + form->size() > end))
      end = at + form->size();
  return end;
}

// candidate.city is dereferenced unconditionally and must be set.
int TolerantMatch(std::string_view text, const FoldedCandidate& candidate,
                  const PrefectureNames& prefectures, bool matchPrefecture) {
  const CityPlaces places = FindCity(text, prefectures.AtStart(text), candidate.prefecture,
                                     *candidate.city, matchPrefecture);
  return TownLevel(text, places, candidate.town, candidate.unspecifiable);
}

CityPlaces FindCity(std::string_view text, PrefectureNames::Written written, size_t prefecture,
                    const CityForms& city, bool matchPrefecture) {
  // Where the city may start: at the very start (no prefecture written), or after the written
  // prefecture when it is the candidate's (or any, when the prefecture is not matched).
  size_t starts[2] = {0, std::string_view::npos};
  bool otherPrefecture = false;
  if (written.prefecture != PrefectureNames::npos) {
    if (!matchPrefecture || written.prefecture == prefecture)
      starts[1] = written.length;
    else
      otherPrefecture = true;
  }
  CityPlaces places;
  for (size_t s = 0; s < 2; ++s) {
    if (starts[s] == std::string_view::npos) continue;
    places.ends[s] = CityEndAt(text, starts[s], city);
    // A failed try gives 0 when a differing prefecture is written, otherwise 1. TownLevel uses
    // this only if both ends are npos.
    if (places.ends[s] == std::string_view::npos)
      places.levelWithout = std::max(places.levelWithout, otherPrefecture ? 0 : 1);
  }
  return places;
}

std::pair<size_t, size_t> TownPlace(std::string_view text, const CityPlaces& places,
                                    std::string_view town) {
  for (size_t end : places.ends)
    if (end != std::string_view::npos) {
      const size_t at = FindAtCharStart(text, town, end);
      if (at != std::string_view::npos) return {end, at};
    }
  // Runs only after the plain spelling has failed behind both city ends, so an exact town later in
  // the text wins over one with 大字 or 字.
  for (size_t end : places.ends)
    if (end != std::string_view::npos) {
      const size_t at = FindTownWithAza(text, town, end);
      if (at != std::string_view::npos) return {end, at};
    }
  return {std::string_view::npos, std::string_view::npos};
}

int TownLevel(std::string_view text, const CityPlaces& places, std::string_view town,
              bool unspecifiable) {
  // The order matters: without a city the town is not looked at, and an unspecifiable area gives 3
  // whatever its town text. A city whose town is not found gives 2.
  if (!places.Found()) return places.levelWithout;
  if (unspecifiable) return 3;
  if (town.empty()) return 4;
  return TownPlace(text, places, town).first != std::string_view::npos ? 4 : 2;
}

}  // namespace norven
