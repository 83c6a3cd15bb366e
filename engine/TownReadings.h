#pragma once

#include <cstddef>
#include <string_view>

namespace norven {

// Town areas written with kana for some of their kanji or a kanji for some of their kana, each by
// one of the kanji's readings (KANJIDIC2, KanjiReadingTable): the postal data writes in kana some
// kanji that addresses write (大黒ふ頭 for 大黒埠頭, ひえ田野町 for 稗田野町), and an address may
// write in kana a rare kanji of the postal data (がけ for 垳). A reading's first kana may be voiced
// (rendaku) but at the town's start; a kanji of the town is taken for kana only when it is rare
// (not of JIS level 1, which every input method writes; a variant's class is rare when one of its
// forms is) and by a reading of two kana at least. Everything else must be as the town area writes
// it, and one exchange at least must be made. The suggestion index looks for town areas so written
// right after their city (SuggestionIndex::TownRightAfterCity), as for their other written forms.

// Whether a town area may be written so: its folded name (FoldPlaceName) has a hiragana or a rare
// kanji.
bool MayBeWrittenByReadings(std::string_view foldedTown);

// Where the folded town area is written so at `at` of the folded address: the end of it there, or
// npos.
size_t TownByReadingsAt(std::string_view foldedAddress, size_t at, std::string_view foldedTown);

}  // namespace norven
