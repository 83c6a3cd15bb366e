#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norven {

// The other ways addresses write a town area of the postal data, from its cut and folded name
// (FoldPlaceName), for the tolerant match: each of two characters and four bytes at least. Each
// form may stand for the town only where no other town area of its city has that name or form, nor
// starts with it and 町 or 村 (東城 for 東城町東城 is also the old 町 of 東城町小奴可): the suggestion
// index drops the others.
// - without its final 町 (中央町 as 中央), but not a stem of one character or ending in 番;
// - 丁 for a final 町 after 番 or a number (一番町 as 一番丁), 町 for a final 丁; 参 for the three
//   of a 三番町 or 三番丁 (壱 and 弐 fold as 一 and 二 already);
// - a 条 town's number forms: 北３条西 as 北３西 (北3西4), 平岸２条 as 平岸２－ (平岸2-5), and a
//   番町 town's: 緑丘３番町 as 緑丘３－ (緑丘3-4), with － or ー, where a name stands before the
//   number;
// - without a leading old 町 or 村 name (鍋島町八戸溝 as 鍋島八戸溝 and 八戸溝), when at least two
//   characters follow it.
std::vector<std::string> WrittenTownForms(std::string_view foldedTown);

// Whether a place name may go on at `at` of a folded address: a kanji (々 too), a hiragana, ケ or
// ノ (as folding writes ヶ and の), or a digit that starts no block number (the ８ of 鍋島８戸溝, where a numeral is part of the name; not
// 中央１－２). Not the end, a block number, nor katakana, letters or signs, which start the
// building's name or what else follows the town area.
bool NameMayGoOnAt(std::string_view foldedAddress, size_t at);

// Whether a town area's written form found in a folded address may end at `at`: the name does not
// go on there (NameMayGoOnAt), or a 字 or 大字 follows. 大黒埠頭 is not 大黒町 written as 大黒.
bool WrittenFormEndsAt(std::string_view foldedAddress, size_t at);

// Where the name goes on after the old 町 or 村 in front (the start of 八戸溝 in 鍋島町８戸溝), as
// WrittenTownForms takes it; npos when there is none.
size_t AfterOldName(std::string_view foldedTown);

// A town area that the postal data names by what follows a place ("境町の次に番地がくる場合",
// "琴平町の次に１～４２６番地がくる場合", "小菅村の次に６６４番地以降がくる場合"), folded: the place
// (the city itself or a town area of it) and the range of the number written right after it.
struct NumberAfterPlace {
  std::string_view place;  // within the folded town
  uint32_t first = 0, last = UINT32_MAX;
};
std::optional<NumberAfterPlace> ParseNumberAfterPlace(std::string_view foldedTown);

// The floor of a high-rise building's town area, from its name in the postal data
// ("中央アエル（１１階）", "中央アエル（地階・階層不明）"): a number, or 0 for the basements and
// floors not known. nullopt for any other town area.
std::optional<uint32_t> BuildingFloor(std::string_view town);

// The first floor written in a folded address from `from` on: 11F, １１Ｆ, 11階 as 11; 地下1階, B1F,
// B1階 as 0 (a basement); nullopt when none is written.
std::optional<uint32_t> WrittenFloor(std::string_view foldedAddress, size_t from);

}  // namespace norven
