#pragma once

#include <string>
#include <string_view>

namespace norven {

// Text operations applied before a record is checked. All take and return cp932 bytes.

// Full-width ASCII variants, the ideographic space and full-width katakana to their half-width
// forms (voiced kana -> base + ﾞ/ﾟ). Everything else unchanged.
std::string ToHalfWidth(std::string_view text);

// ASCII, the space and half-width katakana to their full-width forms (ｶﾞ -> ガ, ｳﾞ -> ヴ; an
// uncombinable ﾞ/ﾟ -> ゛/゜). Everything else unchanged.
std::string ToFullWidth(std::string_view text);

// ToFullWidth appended to out (no allocation when out has room). Returns true when everything it
// appended is two-byte characters, so that their starts are the even offsets of the appended part.
bool AppendFullWidth(std::string_view text, std::string& out);

// The ten kanji numerals 〇一二三四五六七八九 (whole characters only) to ASCII digits.
std::string KanjiNumeralsToDigits(std::string_view text);

// The ASCII digits of the text, in order (the text ends at its first NUL).
std::string DigitsOnly(std::string_view text);

// ToHalfWidth, then KanjiNumeralsToDigits, then DigitsOnly.
std::string NormalisePostalCode(std::string_view field);

// The part of a town-area name that is matched: leading "（" skipped, cut before the next "（".
std::string CutTownName(std::string_view town);
std::string_view CutTownNameView(std::string_view town);  // the same part, as a view into town

}  // namespace norven
