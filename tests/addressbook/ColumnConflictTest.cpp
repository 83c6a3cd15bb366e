#include <gtest/gtest.h>

#include "addressbook/ColumnConflict.h"

namespace norven {
namespace {

using Boxes = std::array<ColumnBoxState, 7>;

ColumnBoxState Unset() { return {0, "[none]"}; }

TEST(FindColumnConflict, DecidesByTheFirstBoxWithTheSameText) {
  struct Case {
    const char* what;
    Boxes boxes;
    int changed;
    ColumnConflict expected;
  };
  const ColumnBoxState a1{1, "A"}, a2{2, "A"}, b2{2, "B"}, b3{3, "B"};
  const ColumnBoxState none = Unset();
  const Case cases[] = {
      {"nothing else chosen", {a1, none, none, none, none, none, none}, 0, kNoConflict},
      {"different columns", {a1, none, b2, none, none, none, none}, 2, kNoConflict},
      {"same column elsewhere", {a1, none, none, a1, none, none, none}, 3, kSameColumn},
      {"same label, other column", {none, none, none, a1, a2, none, none}, 4, kSameLabel},
      {"changed box at index 0 is never refused",
       {none, none, none, a1, none, none, none},
       0,
       kNoConflict},
      {"a box at index 0 with the same text does not count",
       {ColumnBoxState{0, "A"}, none, a1, none, none, none, none},
       2,
       kNoConflict},
      {"first match in box order decides (kind 2 before kind 1)",
       {a2, none, none, a1, none, none, a1},
       3,
       kSameLabel},
      {"first match in box order decides (kind 1 before kind 2)",
       {b3, b2, none, none, none, none, b3},
       6,
       kSameColumn},
      {"the changed box itself is skipped",
       {none, none, b3, none, none, none, none},
       2,
       kNoConflict},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FindColumnConflict(c.boxes, c.changed), c.expected);
  }
}

}  // namespace
}  // namespace norven
