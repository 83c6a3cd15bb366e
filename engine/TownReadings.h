#pragma once

#include <string_view>


namespace norven {

// A folded town area (FoldPlaceName) written with kana for some of its kanji or a kanji for some
// of its kana, each by one of the kanji's readings: the postal data writes in kana some kanji that
// addresses write (大黒ふ頭 for 大黒埠頭, ひえ田野町 for 稗田野町), and an address may write in kana a
// rare kanji of the postal data (がけ for 垳). A reading's first kana may be voiced (rendaku) but at
// the town's start; a kanji of the town is taken for kana only when it is rare (not of JIS level 1,
// which every input method writes) and by a reading of two kana at least. Everything else must be
// as the town area writes it, and one exchange at least must be made. The suggestion index looks
// for town areas so written right after their city (SuggestionIndex::TownRightAfterCity).
// Whether a town area may be written so: its folded name has a hiragana or a rare kanji.
bool MayBeWrittenByReadings(std::string_view foldedTown);

// Where the town area is written so at `at` of the folded address: the end of it there, or npos.
size_t TownByReadingsAt(std::string_view foldedAddress, size_t at, std::string_view foldedTown);

}  // namespace norven
