#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace norven {

// The form in which the tolerant match compares place names and addresses (cp932 in and out):
// full-width (as ToFullWidth), blanks and a book's variation selectors dropped, ヶ/ケ/が/ガ as ケ, 之/ノ/の as ノ, old and variant kanji
// as their common form (VariantKanjiTable), and numbers as full-width digits: a run of kanji
// numerals is read as a number (十二 → １２, 二十四 → ２４, 十 → １０, 二〇 → ２０; 参 as its units: 二十参 →
// ２３), digits stay digits.
// A lead byte without its trail byte is dropped. Folding a folded text changes nothing.
std::string FoldPlaceName(std::string_view text);

// Room that folding reuses from one text to the next: whoever folds many texts (a checker, the
// index over the postal data) keeps one, a thread's own.
struct FoldScratch {
  std::string whole, wide, number;
  std::vector<int> run;
};

// The same appended to out.
void AppendFoldedPlaceName(std::string_view text, std::string& out, FoldScratch& scratch);

// The same for a text already in its full-width form, made by AppendFullWidth when that found
// only two-byte characters (so no lead byte without its trail byte): the fields that the strict
// match has widened are folded without widening them again.
void AppendFoldedFullWidth(std::string_view wide, std::string& out, FoldScratch& scratch);

}  // namespace norven
