#include "engine/TownWrittenForms.h"

#include <algorithm>

#include "platform/Cp932.h"
#include "platform/Sjis.h"
#include "platform/SjisText.h"

namespace norven {
namespace {

// Where each character of a cp932 text starts, and its end (the index makes this for every town
// area of the data: the starts of most names fit in place).
class CharStarts {
 public:
  explicit CharStarts(std::string_view text) {
    for (size_t at = 0; at < text.size(); at += CharLengthAt(text, at)) Push(at);
    Push(text.size());
  }
  size_t Count() const { return size_ - 1; }  // characters
  size_t operator[](size_t i) const { return i < kInPlace ? inPlace_[i] : more_[i - kInPlace]; }

 private:
  static constexpr size_t kInPlace = 32;
  void Push(size_t at) {
    if (size_ < kInPlace)
      inPlace_[size_] = at;
    else
      more_.push_back(at);
    ++size_;
  }
  size_t inPlace_[kInPlace];
  std::vector<size_t> more_;
  size_t size_ = 0;
};

size_t CharCount(std::string_view text) {
  size_t n = 0;
  for (size_t at = 0; at < text.size(); at += CharLengthAt(text, at)) ++n;
  return n;
}

// The number of full-width digits at `at` (folded text writes every number so), and where they
// end; nullopt when no digit stands there or the number is too long to be one of a place.
std::optional<uint32_t> WideNumberAt(std::string_view text, size_t& at) {
  uint32_t value = 0;
  size_t digits = 0;
  while (IsWideDigitAt(text, at)) {
    if (++digits > 6) return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(static_cast<unsigned char>(text[at + 1]) - 0x4F);
    at += 2;
  }
  if (digits == 0) return std::nullopt;
  return value;
}

bool StartsAt(std::string_view text, size_t at, std::string_view piece) {
  return at <= text.size() && text.substr(at).starts_with(piece);
}

}  // namespace

std::vector<std::string> WrittenTownForms(std::string_view town) {
  static const std::string machi = Sjis("町"), chou = Sjis("丁"), ban = Sjis("番"), jou = Sjis("条"),
                           mura = Sjis("村");
  static const std::string dashes[] = {Sjis("－"), Sjis("ー")};
  const CharStarts at(town);
  const size_t n = at.Count();
  auto piece = [&](size_t from, size_t to) { return town.substr(at[from], at[to] - at[from]); };
  std::vector<std::string> forms;
  auto add = [&](std::string form) {
    if (form.size() >= 4 && CharCount(form) >= 2 && form != town &&
        std::find(forms.begin(), forms.end(), form) == forms.end())
      forms.push_back(std::move(form));
  };
  if (n < 2) return forms;
  const std::string_view last = piece(n - 1, n);
  if (last == machi) {
    const std::string_view before = piece(n - 2, n - 1);
    const bool numbered = before == ban || IsWideDigitAt(before, 0);
    if (n - 1 >= 2 && !numbered) add(std::string(piece(0, n - 1)));
    if (numbered) add(std::string(piece(0, n - 1)) + chou);  // 一番丁, 十二丁 for 一番町, 十二町
  } else if (last == chou) {
    add(std::string(piece(0, n - 1)) + machi);
  }
  // 北３条西 as 北３西; 平岸２条 as 平岸２－; 緑丘３番町 as 緑丘３－. A name must stand before the
  // number (１１番町 as １１－ would be any block number).
  auto namedNumberBefore = [&](size_t i) {
    if (i == 0 || !IsWideDigitAt(town, at[i - 1])) return false;
    size_t k = i - 1;
    while (k > 0 && IsWideDigitAt(town, at[k - 1])) --k;
    return k > 0;
  };
  for (size_t i = 1; i < n; ++i) {
    if (piece(i, i + 1) != jou || !namedNumberBefore(i)) continue;
    if (i + 1 < n && !IsWideDigitAt(town, at[i + 1]))
      add(std::string(piece(0, i)) + std::string(piece(i + 1, n)));
    else if (i + 1 == n)
      for (const std::string& dash : dashes) add(std::string(piece(0, i)) + dash);
  }
  if (n >= 3 && last == machi && piece(n - 2, n - 1) == ban && namedNumberBefore(n - 2))
    for (const std::string& dash : dashes) add(std::string(piece(0, n - 2)) + dash);
  // 参 for a 番町's or 番丁's three (三番町 as 参番丁; 壱 and 弐 fold as 一 and 二).
  if (n >= 3 && (last == machi || last == chou) && piece(n - 2, n - 1) == ban &&
      piece(n - 3, n - 2) == Sjis("３") && (n == 3 || !IsWideDigitAt(town, at[n - 4])))
    for (const std::string* end : {&machi, &chou})
      add(std::string(piece(0, n - 3)) + Sjis("参") + ban + *end);
  if (const size_t after = AfterOldName(town); after != std::string_view::npos) {
    add(std::string(town.substr(0, after - machi.size())) + std::string(town.substr(after)));
    add(std::string(town.substr(after)));
  }
  return forms;
}

bool NameMayGoOnAt(std::string_view text, size_t at) {
  static const std::string ends[] = {Sjis("－"), Sjis("ー"), Sjis("番"), Sjis("丁"), Sjis("号")};
  if (at + 1 >= text.size()) return false;
  static const std::string ban = Sjis("番"), banNames[] = {Sjis("番町"), Sjis("番丁")};
  if (IsWideDigitAt(text, at)) {
    while (IsWideDigitAt(text, at)) at += 2;
    if (StartsAt(text, at, ban))  // ２番 is a block, ２番町 and ２番丁 a name
      return StartsAt(text, at, banNames[0]) || StartsAt(text, at, banNames[1]);
    return at < text.size() && std::none_of(std::begin(ends), std::end(ends),
                                             [&](const std::string& e) {
                                               return StartsAt(text, at, e);
                                             });
  }
  const uint16_t code = Cp932CodeAt(text, at);
  const bool hiragana = code >= 0x829F && code <= 0x82F1;
  // 々 and 〆, and the ケ and ノ that folding writes for ヶ/が and の/之, are of names too.
  const bool nameMark = code == 0x8158 || code == 0x8159 || code == 0x8350 || code == 0x836D;
  return hiragana || IsCp932Kanji(code) || nameMark;
}

bool WrittenFormEndsAt(std::string_view text, size_t at) {
  static const std::string aza = Sjis("字"), oaza = Sjis("大字");
  return !NameMayGoOnAt(text, at) || StartsAt(text, at, aza) || StartsAt(text, at, oaza);
}

size_t AfterOldName(std::string_view town) {
  static const std::string machi = Sjis("町"), mura = Sjis("村");
  static const std::string blocks[] = {Sjis("丁"), Sjis("番"), Sjis("条"),
                                       Sjis("線"), Sjis("号"), Sjis("地割")};
  // Nearly every name has no 町 or 村 with a character before it and two after it (most end with
  // 町): the bytes tell, before the characters are counted.
  if (town.size() < 2 + 2 + 4) return std::string_view::npos;
  const std::string_view inner = town.substr(1, town.size() - 1 - 4);
  if (inner.find(machi) == std::string_view::npos && inner.find(mura) == std::string_view::npos)
    return std::string_view::npos;
  const CharStarts at(town);
  const size_t n = at.Count();
  // The first 町 or 村 that has a name before it and two characters after, not a block number
  // (X町１丁目, X町３番; 鍋島町八戸溝, folded 鍋島町８戸溝, is a name).
  for (size_t i = 1; i + 2 < n; ++i) {
    if (!StartsAt(town, at[i], machi) && !StartsAt(town, at[i], mura)) continue;
    size_t k = i + 1;
    while (k < n && IsWideDigitAt(town, at[k])) ++k;
    const bool blockNumber =
        k > i + 1 && (k == n || std::any_of(std::begin(blocks), std::end(blocks),
                                            [&](const std::string& b) {
                                              return StartsAt(town, at[k], b);
                                            }));
    return blockNumber ? std::string_view::npos : at[i + 1];
  }
  return std::string_view::npos;
}

std::optional<NumberAfterPlace> ParseNumberAfterPlace(std::string_view town) {
  static const std::string next = Sjis("ノ次に"), end = Sjis("ケくる場合"), banchi = Sjis("番地"),
                           range = Sjis("～"), onwards = Sjis("番地以降");
  if (!town.ends_with(end)) return std::nullopt;
  const size_t split = FindAtCharStart(town, next, 0);
  if (split == std::string_view::npos || split == 0) return std::nullopt;
  NumberAfterPlace result;
  result.place = town.substr(0, split);
  const std::string_view middle =
      town.substr(split + next.size(), town.size() - end.size() - split - next.size());
  if (middle == banchi) return result;
  size_t p = 0;
  const std::optional<uint32_t> first = WideNumberAt(middle, p);
  if (!first) return std::nullopt;
  result.first = *first;
  if (middle.substr(p) == onwards) return result;
  if (!StartsAt(middle, p, range)) return std::nullopt;
  p += range.size();
  const std::optional<uint32_t> last = WideNumberAt(middle, p);
  if (!last || middle.substr(p) != banchi || *last < *first) return std::nullopt;
  result.last = *last;
  return result;
}

std::optional<uint32_t> BuildingFloor(std::string_view town) {
  static const std::string open = Sjis("（"), close = Sjis("）"), floor = Sjis("階"),
                           unknown = Sjis("（地階・階層不明）");
  if (!town.ends_with(close)) return std::nullopt;
  if (town.ends_with(unknown)) return 0;
  const size_t o = town.rfind(open);
  if (o == std::string_view::npos) return std::nullopt;
  const std::string_view inside = town.substr(o + open.size(), town.size() - o - open.size() -
                                                                   close.size());
  size_t p = 0;
  const std::optional<uint32_t> number = WideNumberAt(inside, p);
  if (!number || *number == 0 || inside.substr(p) != floor) return std::nullopt;
  return number;
}

std::optional<uint32_t> WrittenFloor(std::string_view text, size_t from) {
  static const std::string floor = Sjis("階"), upper = Sjis("Ｆ"), lower = Sjis("ｆ"),
                           below = Sjis("地下"), basement[] = {Sjis("Ｂ"), Sjis("ｂ")};
  for (size_t at = from; at < text.size();) {
    if (!IsWideDigitAt(text, at)) {
      at += CharLengthAt(text, at);
      continue;
    }
    const size_t start = at;
    const std::optional<uint32_t> number = WideNumberAt(text, at);
    if (!number) {
      while (IsWideDigitAt(text, at)) at += 2;
      continue;
    }
    if (!StartsAt(text, at, floor) && !StartsAt(text, at, upper) && !StartsAt(text, at, lower))
      continue;
    // 地下 or B written after `from` (クイーンズタワーＢ１５階 is the 15th floor of the tower B).
    const bool underground =
        (start >= from + below.size() &&
         text.substr(start - below.size(), below.size()) == below) ||
        std::any_of(std::begin(basement), std::end(basement), [&](const std::string& b) {
          return start >= from + b.size() && text.substr(start - b.size(), b.size()) == b;
        });
    return underground ? 0 : *number;
  }
  return std::nullopt;
}

}  // namespace norven
