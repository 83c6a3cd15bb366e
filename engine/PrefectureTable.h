#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/OpenTable.h"
#include "platform/CommaFields.h"
#include "engine/PostalCodeKey.h"

namespace norven {

// One work file of a prefecture, read once and kept for lookups: its text, and per line a small
// entry saying where its fields stand, sorted by code and found by a hash of the codes.
class PrefectureTable {
 public:
  // The parts of one line that a lookup uses.
  struct Line {
    uint32_t number = 0;  // line number, from 0
    uint32_t fields = 0;  // how many fields it has (more than 3 count as 3)
    std::string_view city;
    std::string_view town;
    bool notListed = false;      // town is "以下に掲載がない場合"
    bool nextBuildings = false;  // town holds "（次のビルを除く）"
    size_t cutStart = 0;         // CutTownName of town: where it stands within town
    size_t cutLength = 0;
  };

  // Parses the file's bytes (decoded by the byte-order-mark rule). Replaces any earlier content.
  void Parse(std::string bytes);

  // The entries [first, first + count) of the lines whose code equals code, in file order. key is
  // PostalCodeKey(code).
  std::pair<uint32_t, uint32_t> Find(const PostalCodeKey& key, std::string_view code) const;

  // The memory a lookup of a packed key touches, in the order it is read: each step needs what the
  // one before fetched.
  enum class PrefetchStep { Slot, Entry, Line };
  // Asks for that memory ahead, so that a batch of lookups waits for it once instead of once a
  // lookup. Changes nothing else.
  void Prefetch(uint64_t key, PrefetchStep step) const;

  // The line of an entry. scratch is used for the rare lines that are split again.
  Line Get(uint32_t entry, CommaFields& scratch) const;

  // The first line without any field (reading its code fails), or npos.
  size_t FirstEmptyLine() const { return firstEmptyLine_; }

 private:
  struct Entry {
    uint64_t key;     // PostalCodeKey value of the code (packed codes only)
    uint32_t number;  // line number, from 0
    uint32_t offset;  // where the line starts in the text
    uint16_t cityStart, cityLength, townStart, townLength;  // within the line
    uint16_t cutStart, cutLength;                           // within the town
    uint8_t fields;                                         // at most 3
    uint8_t flags;
  };
  static constexpr uint8_t kSplitAgain = 1;  // a field is no plain part of the line: split again
  static constexpr uint8_t kNotListed = 2;
  static constexpr uint8_t kNextBuildings = 4;

  std::string_view LineText(uint32_t offset) const;
  // Whether a packed key may be in the table: false only for a 7-digit code whose first three
  // digits no code of the table starts with. A code falls within several prefectures' ranges, and
  // this spares the lookups in all but its own a probe of memory that is rarely cached.
  bool MayHold(uint64_t key) const;
  static Line Describe(uint32_t number, const CommaFields& fields);
  static uint64_t Hash(uint64_t key);

  std::string text_;
  std::vector<Entry>
      entries_;  // packed codes by key, then longer codes by text; each in file order
  size_t packedCount_ = 0;
  // Hash of the packed codes: the high half of the key's hash, and first entry + 1 in the low
  // half; 0 for a free slot.
  static constexpr uint64_t kFingerprint = 0xFFFFFFFF00000000ull;
  struct CodeSlot {
    uint64_t bits = 0;
    bool Free() const { return bits == 0; }
    size_t Entry() const { return (bits & ~kFingerprint) - 1; }
  };
  OpenTable<CodeSlot> slots_;
  std::bitset<1000> prefixes_;  // the first three digits of the 7-digit codes (MayHold)
  size_t firstEmptyLine_ = std::string_view::npos;
};

}  // namespace norven
