#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/PostalCodeKey.h"

namespace norven {

// One work file of a prefecture, parsed once and kept for lookups: its lines, the forms of each
// town-area name that lookup and matching use, and a hash of the codes.
class PrefectureTable {
 public:
  struct Line {
    std::string_view code;
    std::string_view city;
    std::string_view town;  // candidate form: "≪町域名の特定不可≫" for "以下に掲載がない場合"
    std::string_view display;  // town as shown: without "（次のビルを除く）"
    std::string_view cut;      // CutTownName of town
    uint32_t fields = 0;       // number of fields on the line
  };

  // Parses the file's bytes (decoded by the byte-order-mark rule). Replaces any earlier content.
  void Parse(std::string bytes);

  // Indexes of the lines whose code equals code, in file order. key is PostalCodeKey(code).
  std::span<const uint32_t> Find(const PostalCodeKey& key, std::string_view code) const;

  const Line& LineAt(uint32_t index) const { return lines_[index]; }
  size_t LineCount() const { return lines_.size(); }

  // The first line without any field (reading its code fails), or npos.
  size_t FirstEmptyLine() const { return firstEmptyLine_; }

 private:
  struct Slot {
    uint64_t key = 0;
    uint32_t first = 0;
    uint32_t count = 0;  // 0: free
  };
  static uint64_t Hash(uint64_t key);
  void Index();

  std::string text_;
  std::deque<std::string> extra_;  // texts that are no part of text_
  std::vector<Line> lines_;
  std::vector<uint32_t> order_;  // line indexes grouped by code, each group in file order
  std::vector<Slot> slots_;      // codes of up to 8 bytes, open addressing
  std::unordered_map<std::string_view, std::pair<uint32_t, uint32_t>> longCodes_;
  size_t firstEmptyLine_ = std::string_view::npos;
};

}  // namespace norven
