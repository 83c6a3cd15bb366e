#include "engine/TownReadings.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/KanjiReadingTable.h"
#include "engine/PlaceNameFolding.h"
#include "platform/Cp932.h"
#include "platform/Sjis.h"
#include "platform/SjisText.h"

namespace norven {
namespace {

constexpr size_t npos = std::string_view::npos;

uint16_t CodeAt(std::string_view text, size_t at) { return Cp932CodeAt(text, at); }

// A kana as one number for hiragana and katakana alike (あ and ア are one), or -1.
int KanaKey(uint16_t code) {
  if (code >= 0x829F && code <= 0x82F1) return code - 0x829F;  // ぁ-ん
  if (code >= 0x8340 && code <= 0x837E) return code - 0x8340;  // ァ-ミ
  if (code >= 0x8380 && code <= 0x8393) return code - 0x8341;  // ム-ン
  return -1;
}

// A kanji or 々.
bool IsKanji(uint16_t code) { return code == 0x8158 || IsCp932Kanji(code); }

// Appends a reading (cp932 hiragana) as kana keys, folded as FoldPlaceName folds kana (が as ケ,
// の as ノ: in keys, が as け and の as itself); nothing when it holds anything else. Returns
// whether it did.
bool AppendReadingKeys(std::string_view reading, std::string& out) {
  static const uint16_t ga = CodeAt(Sjis("が"), 0), ke = CodeAt(Sjis("け"), 0);
  const size_t start = out.size();
  for (size_t at = 0; at < reading.size(); at += 2) {
    uint16_t code = CodeAt(reading, at);
    if (code < 0x829F || code > 0x82F1) {  // not hiragana
      out.resize(start);
      return false;
    }
    if (code == ga) code = ke;
    out.push_back(static_cast<char>(KanaKey(code)));
  }
  return out.size() > start;
}

// Kanji of JIS level 2 and the extensions: what input methods may not offer, and lists write in
// kana.
bool IsRareKanji(uint16_t code) { return code >= 0x989F && IsKanji(code); }

// The readings of the kanji as their folded forms take them: a kanji's readings are those of its
// variants too, and each reading is folded (が as ケ) and kept as kana keys. A folded form is rare
// when one of its forms is (頸 folds as 頚, 濤 as 涛).
class FoldedReadings {
 public:
  FoldedReadings() {
    // Every entry's readings converted at once, a line each.
    std::string lines;
    for (const KanjiReading& entry : KanjiReadingTable())
      lines.append(entry.readings).append(1, '\n');
    const std::string cp932 = Utf8ToCp932(lines);
    std::string_view rest = cp932;
    // Each reading's kanji and its keys in keys_ (offset, length), sorted and made unique below.
    struct Found {
      uint16_t code;
      uint32_t at, length;
    };
    std::vector<Found> all;
    all.reserve(KanjiReadingTable().size() * 4);
    keys_.reserve(cp932.size() / 2);
    std::vector<uint16_t> rare;
    FoldScratch scratch;
    std::string folded;
    for (const KanjiReading& entry : KanjiReadingTable()) {
      const size_t end = std::min(rest.find('\n'), rest.size());
      std::string_view readings = rest.substr(0, end);
      rest.remove_prefix(std::min(end + 1, rest.size()));
      const char kanji[2] = {static_cast<char>(entry.kanji >> 8),
                             static_cast<char>(entry.kanji & 0xFF)};
      folded.clear();
      AppendFoldedFullWidth(std::string_view(kanji, 2), folded, scratch);
      const uint16_t code = CodeAt(folded, 0);
      if (folded.size() != 2 || !IsKanji(code)) continue;  // numerals fold to digits
      if (IsRareKanji(entry.kanji)) rare.push_back(code);
      while (!readings.empty()) {
        const size_t blank = std::min(readings.find(' '), readings.size());
        const size_t at = keys_.size();
        if (AppendReadingKeys(readings.substr(0, blank), keys_))
          all.push_back(
              {code, static_cast<uint32_t>(at), static_cast<uint32_t>(keys_.size() - at)});
        readings.remove_prefix(std::min(blank + 1, readings.size()));
      }
    }
    auto text = [&](const Found& f) { return std::string_view(keys_).substr(f.at, f.length); };
    std::sort(all.begin(), all.end(), [&](const Found& a, const Found& b) {
      return a.code != b.code ? a.code < b.code : text(a) < text(b);
    });
    all.erase(std::unique(all.begin(), all.end(),
                          [&](const Found& a, const Found& b) {
                            return a.code == b.code && text(a) == text(b);
                          }),
              all.end());
    readings_.reserve(all.size());
    kanji_.reserve(KanjiReadingTable().size());
    std::sort(rare.begin(), rare.end());
    entryOf_.assign(0x10000, kNone);
    for (const Found& found : all) {
      const uint16_t code = found.code;
      if (kanji_.empty() || kanji_.back().code != code) {
        entryOf_[code] = static_cast<uint16_t>(kanji_.size());
        kanji_.push_back({code, static_cast<uint32_t>(readings_.size()), 0,
                          std::binary_search(rare.begin(), rare.end(), code)});
      }
      ++kanji_.back().count;
      readings_.push_back(text(found));
    }
    static const std::string voiced = Sjis("がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽ");
    static const std::string plain = Sjis("かきくけこさしすせそたちつてとはひふへほはひふへほ");
    for (int k = 0; k < kKeys; ++k) unvoiced_[k] = static_cast<char>(k);
    for (size_t at = 0; at + 1 < voiced.size(); at += 2)
      unvoiced_[KanaKey(CodeAt(voiced, at))] = static_cast<char>(KanaKey(CodeAt(plain, at)));
  }

  // The readings of a folded kanji; rareOnly: none unless it is rare.
  std::span<const std::string_view> Of(uint16_t kanji, bool rareOnly = false) const {
    if (entryOf_[kanji] == kNone) return {};
    const Kanji& entry = kanji_[entryOf_[kanji]];
    if (rareOnly && !entry.rare) return {};
    return std::span<const std::string_view>(readings_).subspan(entry.first, entry.count);
  }

  // Whether the kana of `text` at `at` are the reading; the first may be voiced.
  bool KanaAt(std::string_view text, size_t at, std::string_view keys, bool voiced) const {
    if (at + 2 * keys.size() > text.size()) return false;
    for (size_t i = 0; i < keys.size(); ++i) {
      const int key = KanaKey(CodeAt(text, at + 2 * i));
      if (key < 0) return false;
      if (key == keys[i]) continue;
      if (i > 0 || !voiced || unvoiced_[key] != keys[i]) return false;
    }
    return true;
  }

 private:
  static constexpr int kKeys = 0x56;
  struct Kanji {
    uint16_t code;
    uint32_t first, count;
    bool rare;
  };
  static constexpr uint16_t kNone = 0xFFFF;
  std::vector<Kanji> kanji_;       // by code
  std::vector<uint16_t> entryOf_;  // a code's index in kanji_, kNone for none: looked up per town
  std::string keys_;               // every reading's kana keys, one after another
  std::vector<std::string_view> readings_;  // into keys_
  char unvoiced_[kKeys];
};

const FoldedReadings& Readings() {
  static const FoldedReadings readings;
  return readings;
}

// A walk of the town against the address, trying each exchange where characters differ. The
// steps are bounded: a town of many kanji, each of many readings, ends the walk early (and the
// depth, a call per character, by the town's length).
class Walk {
 public:
  Walk(std::string_view text, std::string_view town) : text_(text), town_(town) {}

  size_t From(size_t t, size_t a, bool exchanged) {
    if (--steps_ < 0) return npos;
    if (t == town_.size()) return exchanged ? a : npos;
    const size_t length = CharLengthAt(town_, t);
    if (a + length <= text_.size() && text_.compare(a, length, town_, t, length) == 0)
      if (const size_t end = From(t + length, a + length, exchanged); end != npos) return end;
    if (length != 2) return npos;
    const FoldedReadings& readings = Readings();
    const bool voiced = t > 0;
    const uint16_t townCode = CodeAt(town_, t);
    if (IsKanji(townCode)) {  // a rare kanji written in kana
      for (const std::string_view reading : readings.Of(townCode, true))
        if (reading.size() >= 2 && readings.KanaAt(text_, a, reading, voiced))
          if (const size_t end = From(t + 2, a + 2 * reading.size(), true); end != npos) return end;
    } else if (KanaKey(townCode) >= 0) {  // a kanji written for kana
      const uint16_t written = CodeAt(text_, a);
      if (IsKanji(written))
        for (const std::string_view reading : readings.Of(written))
          if (readings.KanaAt(town_, t, reading, voiced))
            if (const size_t end = From(t + 2 * reading.size(), a + 2, true); end != npos)
              return end;
    }
    return npos;
  }

 private:
  std::string_view text_, town_;
  int steps_ = 4096;
};

}  // namespace

size_t TownByReadingsAt(std::string_view text, size_t at, std::string_view town) {
  // The walk goes a call deeper for each character: no town area's name comes near this.
  constexpr size_t kMaxTownBytes = 512;
  if (town.empty() || town.size() > kMaxTownBytes || at > text.size()) return npos;
  return Walk(text, town).From(0, at, false);
}

bool MayBeWrittenByReadings(std::string_view town) {
  for (size_t at = 0; at < town.size(); at += CharLengthAt(town, at)) {
    const uint16_t code = CodeAt(town, at);
    if ((code >= 0x829F && code <= 0x82F1) || (IsKanji(code) && !Readings().Of(code, true).empty()))
      return true;
  }
  return false;
}

}  // namespace norven
