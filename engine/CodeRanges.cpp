#include "engine/CodeRanges.h"

#include <algorithm>

namespace norven {

// Segments, for points p0 < p1 < ... < pm: 2j is the point pj itself, 2j + 1 the codes strictly
// between pj and pj+1 (after pm for the last). Codes before p0 lie in no range.
CodeRanges::CodeRanges(const std::vector<Range>& ranges) {
  for (const Range& r : ranges) {
    points_.push_back(r.low);
    points_.push_back(r.high);
  }
  std::sort(points_.begin(), points_.end());
  points_.erase(std::unique(points_.begin(), points_.end()), points_.end());
  for (size_t j = 0; j < points_.size(); ++j) {
    for (int open = 0; open < 2; ++open) {
      segments_.push_back(static_cast<uint32_t>(hits_.size()));
      for (uint32_t e = 0; e < ranges.size(); ++e) {
        const Range& r = ranges[e];
        const bool holds =
            open == 0 ? r.low <= points_[j] && points_[j] <= r.high
                      : j + 1 < points_.size() && r.low <= points_[j] && points_[j + 1] <= r.high;
        if (holds) hits_.push_back(e);
      }
    }
  }
  segments_.push_back(static_cast<uint32_t>(hits_.size()));
}

namespace {

// The number of points at or below key (std::upper_bound's index), without a branch a step: the
// codes come in no order, so a branching search would mispredict about every other step.
size_t PointsUpTo(const std::vector<uint64_t>& points, uint64_t key) {
  if (points.empty()) return 0;
  const uint64_t* base = points.data();
  size_t n = points.size();
  while (n > 1) {
    const size_t half = n / 2;
    base = base[half] <= key ? base + half : base;
    n -= half;
  }
  return static_cast<size_t>(base - points.data()) + (*base <= key ? 1 : 0);
}

}  // namespace

std::span<const uint32_t> CodeRanges::Holding(uint64_t key) const {
  const size_t upTo = PointsUpTo(points_, key);
  if (upTo == 0) return {};
  const size_t j = upTo - 1;
  const size_t segment = 2 * j + (points_[j] == key ? 0 : 1);
  return {hits_.data() + segments_[segment], segments_[segment + 1] - segments_[segment]};
}

}  // namespace norven
