#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace norven {

// Which of a list of code ranges [low, high] hold a code, found by one binary search: the packed
// range ends cut the codes into segments, and each segment knows the ranges that cover it.
class CodeRanges {
 public:
  struct Range {
    uint64_t low, high;  // PostalCodeKey values
  };
  explicit CodeRanges(const std::vector<Range>& ranges);

  // The indexes (into the list given) of the ranges holding key, in list order.
  std::span<const uint32_t> Holding(uint64_t key) const;

 private:
  std::vector<uint64_t> points_;    // every range end, sorted, once
  std::vector<uint32_t> segments_;  // per segment: where its ranges begin in hits_; one more at end
  std::vector<uint32_t> hits_;
};

}  // namespace norven
