#include "engine/CodeRanges.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace norven {
namespace {

// Holding gives, in list order, exactly the ranges whose ends enclose the key: tried on every key
// at and around every range end, for lists of every size up to a few dozen (the search halves
// the points, so each count of points takes its own path).
TEST(CodeRanges, HoldingIsEveryRangeThatEnclosesTheKey) {
  uint32_t seed = 7;
  auto next = [&](uint32_t below) {
    seed = seed * 1103515245 + 12345;
    return (seed >> 8) % below;
  };
  for (size_t count = 0; count <= 40; ++count) {
    std::vector<CodeRanges::Range> ranges;
    for (size_t r = 0; r < count; ++r) {
      const uint64_t low = 10 + next(200);
      ranges.push_back({low, low + next(count % 3 == 0 ? 3 : 60)});
    }
    const CodeRanges index(ranges);
    for (uint64_t key = 0; key <= 280; ++key) {
      std::vector<uint32_t> want;
      for (uint32_t e = 0; e < ranges.size(); ++e)
        if (ranges[e].low <= key && key <= ranges[e].high) want.push_back(e);
      const auto got = index.Holding(key);
      EXPECT_EQ(std::vector<uint32_t>(got.begin(), got.end()), want)
          << count << " ranges, key " << key;
    }
  }
  const CodeRanges wide({{0, UINT64_MAX}, {UINT64_MAX, UINT64_MAX}});
  EXPECT_EQ(wide.Holding(0).size(), 1u);
  EXPECT_EQ(wide.Holding(UINT64_MAX).size(), 2u);
}

}  // namespace
}  // namespace norven
