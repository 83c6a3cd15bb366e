#include "engine/PlaceNameFolding.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/TextNormalisation.h"
#include "engine/VariantKanjiTable.h"
#include "platform/Cp932.h"

namespace norven {
namespace {

constexpr uint16_t kIdeographicSpace = 0x8140;
constexpr uint16_t kSmallKe = 0x8396, kKe = 0x8350, kHiraganaGa = 0x82AA, kKatakanaGa = 0x834B;
constexpr uint16_t kKanjiNo = 0x9456, kKatakanaNo = 0x836D, kHiraganaNo = 0x82CC;
constexpr uint16_t kTen = 0x8F5C;  // 十
constexpr uint16_t kFullWidthZero = 0x824F;

// A kanji numeral's place in the fold table: kNumeral + its value, 0-9 for 〇一二三四五六七八九 and
// 10 for 十 (no two-byte code of cp932 is that high).
constexpr uint16_t kNumeral = 0xFFF0;

// Each two-byte code's folded form (0: dropped), or kNumeral + its value for a numeral; codes not
// in the table stay as they are. One table, as every character of every folded name is looked up.
const std::array<uint16_t, 0x10000>& FoldTable() {
  static const std::unique_ptr<std::array<uint16_t, 0x10000>> table = [] {
    static constexpr uint16_t digits[] = {0x815A, 0x88EA, 0x93F1, 0x8E4F, 0x8E6C,
                                          0x8CDC, 0x985A, 0x8EB5, 0x94AA, 0x8BE3};
    auto t = std::make_unique<std::array<uint16_t, 0x10000>>();
    for (size_t c = 0; c < t->size(); ++c) (*t)[c] = static_cast<uint16_t>(c);
    for (const VariantKanji& v : VariantKanjiTable()) (*t)[v.variant] = v.form;
    (*t)[kIdeographicSpace] = 0;
    // A book's variation selectors (葛󠄀 for 葛) choose a glyph, not a character.
    for (size_t k = 0; k < kVariationSelectors; ++k)
      (*t)[Cp932UserDefinedCode(kFirstVariationSelectorIndex + k)] = 0;
    for (uint16_t c : {kSmallKe, kHiraganaGa, kKatakanaGa}) (*t)[c] = kKe;
    for (uint16_t c : {kKanjiNo, kHiraganaNo}) (*t)[c] = kKatakanaNo;
    // The variant form first, so that a variant of a numeral (壹, 貳) counts as one.
    for (uint16_t& folded : *t) {
      for (int d = 0; d < 10; ++d)
        if (folded == digits[d]) folded = static_cast<uint16_t>(kNumeral + d);
      if (folded == kTen) folded = kNumeral + 10;
    }
    return t;
  }();
  return *table;
}

void AppendCode(std::string& out, uint16_t c) {
  out += static_cast<char>(c >> 8);
  out += static_cast<char>(c & 0xFF);
}

void AppendDigits(std::string& out, unsigned value) {
  const std::string text = std::to_string(value);
  for (char d : text) AppendCode(out, static_cast<uint16_t>(kFullWidthZero + (d - '0')));
}

// Appends a run of kanji numerals (digits 0-9, 10 for 十) as numbers, read from the left: a 十
// with the digit before it (or 1) as tens and the digit after it as units (unless that digit is
// the tens of the next 十); any other numeral is a digit. The result holds no numeral, so that
// folding it again changes nothing.
void AppendNumeralRun(std::string& out, const std::vector<int>& run) {
  const size_t n = run.size();
  auto isTen = [&](size_t i) { return i < n && run[i] == 10; };
  for (size_t i = 0; i < n;) {
    if (!isTen(i) && !isTen(i + 1)) {  // a plain digit
      AppendCode(out, static_cast<uint16_t>(kFullWidthZero + run[i]));
      ++i;
      continue;
    }
    int value = 10;
    if (!isTen(i)) {  // tens digit, then 十
      value = run[i] * 10;
      ++i;
    }
    ++i;  // the 十
    if (i < n && !isTen(i) && !isTen(i + 1)) value += run[i++];
    AppendDigits(out, static_cast<unsigned>(value));
  }
}

}  // namespace

void AppendFoldedPlaceName(std::string_view text, std::string& out, FoldScratch& scratch) {
  if (text.empty()) return;  // an address's later fields mostly are
  // A lead byte without its trail byte is no character: dropped before the width conversion, so
  // that it cannot pair with what follows when the folded text is read again. Texts without one
  // (nearly all) are taken as they are.
  auto broken = [&](size_t i) {
    return !(i + 1 < text.size() && IsCp932TrailByte(text[i + 1]));
  };
  size_t firstBroken = 0;
  while (firstBroken < text.size()) {
    if (IsCp932LeadByte(text[firstBroken])) {
      if (broken(firstBroken)) break;
      ++firstBroken;
    }
    ++firstBroken;
  }
  std::string& whole = scratch.whole;
  std::string_view kept = text;
  if (firstBroken < text.size()) {
    whole.assign(text.substr(0, firstBroken));
    for (size_t i = firstBroken; i < text.size(); ++i) {
      if (!IsCp932LeadByte(text[i])) {
        whole += text[i];
      } else if (!broken(i)) {
        whole.append(text.substr(i, 2));
        ++i;
      }
    }
    kept = whole;
  }
  std::string& wide = scratch.wide;
  wide.clear();
  AppendFullWidth(kept, wide);
  AppendFoldedFullWidth(wide, out, scratch);
}

void AppendFoldedFullWidth(std::string_view wide, std::string& out, FoldScratch& scratch) {
  const std::array<uint16_t, 0x10000>& table = FoldTable();
  // Written in place: the folded text is at most twice as long (十 → １０), and this runs for
  // every line of the postal data and every record that the strict match fails. Numerals are
  // rare: a run of them is only marked (in locals, which the writes cannot touch) and read again
  // when it ends.
  const size_t base = out.size();
  out.resize(base + 2 * wide.size());
  char* o = out.data() + base;
  const auto* w = reinterpret_cast<const unsigned char*>(wide.data());
  const size_t n = wide.size();
  constexpr size_t kNoRun = static_cast<size_t>(-1);
  // 参 is 三 only as the units of a number (二十参): elsewhere it is a word of its own (参宮).
  const uint16_t san = table[0x8E51];
  size_t runFrom = kNoRun;
  auto flush = [&](size_t runTo) {
    std::vector<int>& run = scratch.run;
    std::string& number = scratch.number;
    run.clear();
    for (size_t i = runFrom; i < runTo; i += 2) {
      const uint16_t folded = table[w[i] << 8 | w[i + 1]];
      run.push_back(folded >= kNumeral ? folded - kNumeral : 3);  // 参
    }
    number.clear();
    AppendNumeralRun(number, run);
    std::memcpy(o, number.data(), number.size());
    o += number.size();
    runFrom = kNoRun;
  };
  for (size_t i = 0; i < n;) {
    const unsigned char lead = w[i];
    if (!IsCp932LeadByte(static_cast<char>(lead)) || i + 1 == n) {
      if (runFrom != kNoRun) flush(i);
      *o++ = static_cast<char>(lead);
      ++i;
      continue;
    }
    const uint16_t folded = table[lead << 8 | w[i + 1]];
    if (folded >= kNumeral ||
        (folded == san && runFrom != kNoRun && table[w[i - 2] << 8 | w[i - 1]] == kNumeral + 10)) {
      if (runFrom == kNoRun) runFrom = i;
      i += 2;
      continue;
    }
    if (runFrom != kNoRun) flush(i);
    i += 2;
    if (folded != 0) {
      o[0] = static_cast<char>(folded >> 8);
      o[1] = static_cast<char>(folded & 0xFF);
      o += 2;
    }
  }
  if (runFrom != kNoRun) flush(n);
  out.resize(static_cast<size_t>(o - out.data()));
}

std::string FoldPlaceName(std::string_view text) {
  std::string out;
  FoldScratch scratch;
  AppendFoldedPlaceName(text, out, scratch);
  return out;
}

}  // namespace norven
