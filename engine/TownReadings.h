#pragma once

#include <string_view>

#include "engine/TolerantMatch.h"

namespace norven {

// Whether a folded town area (FoldPlaceName) is written right after the city (or after a 大字 or
// 字 there) with kana for some of its kanji or a kanji for some of its kana, each by one of the
// kanji's readings: the postal data writes in kana some kanji that addresses write (大黒ふ頭 for
// 大黒埠頭, ひえ田野町 for 稗田野町), and an address may write in kana a rare kanji of the postal
// data (がけ for 垳). A reading's first kana may be voiced (rendaku) except at the town's start; a
// kanji of the town is taken for kana only by a reading of two kana at least. Everything else must
// be as the town area writes it, and one exchange at least must be made.
bool TownWrittenByReadings(std::string_view foldedAddress, const CityPlaces& places,
                           std::string_view foldedTown);

// The same at one place of the address: the end of the town area as written there, or npos.
size_t TownByReadingsAt(std::string_view foldedAddress, size_t at, std::string_view foldedTown);

}  // namespace norven
