/*
 * Checks over seven column boxes, each holding an item index and its text: first whether the
 * choice in a changed box clashes with another box, then which item a stepping box may land on
 * without a clash. In both tests a match in text makes the clash, and the index only tells whether
 * it is the same column or another column under the same label. Index 0 means nothing is chosen
 * and takes no part in a clash.
 */
#include <gtest/gtest.h>

#include "addressbook/ColumnConflict.h"

namespace norven {
namespace {

using Boxes = std::array<ColumnBoxState, 7>;

// Unset boxes all carry the same text, so a comparison by text alone would make them clash; index
// 0 keeps them out.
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
  // The order rows hold both kinds at once. With "A" of column 1 changed in box 3, box 0 holds "A"
  // of column 2 and box 6 "A" of column 1; box 0 comes first, so the result is kSameLabel.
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

// The start item is itself a candidate, and -1 means none was found. From 2 with B and C taken,
// items 2 and 3 are refused and 4 is returned.
TEST(NextAcceptableItem, StepsPastColumnsChosenElsewhere) {
  // The box's items: the unset item, then columns A, B, C, A (a second column titled A), D.
  const std::vector<std::string> items = {"[none]", "A", "B", "C", "A", "D"};
  // at() throws for an index outside the list, so asking for a text past either end fails the
  // test.
  const auto text = [&](int i) { return items.at(i); };
  const ColumnBoxState none = Unset();
  const ColumnBoxState b2{2, "B"}, c3{3, "C"}, d5{5, "D"};
  struct Case {
    const char* what;
    Boxes boxes;
    int from, step;
    int expected;
  };
  const Case cases[] = {
      {"the next item is free", {none, none, none, none, none, none, none}, 2, +1, 2},
      {"past one used column", {none, b2, none, none, none, none, none}, 2, +1, 3},
      {"past two in a row", {none, b2, none, c3, none, none, none}, 2, +1, 4},
      {"past a label used by another column",
       {none, none, none, ColumnBoxState{1, "A"}, none, none, none}, 4, +1, 5},
      {"upwards", {none, b2, none, c3, none, none, none}, 3, -1, 1},
      {"up to the unset item, which is always free",
       {ColumnBoxState{1, "A"}, b2, none, none, none, none, none}, 2, -1, 0},
      {"nothing free below", {none, none, none, d5, none, none, none}, 5, +1, -1},
      {"off the end", {none, none, none, none, none, none, none}, 6, +1, -1},
      {"the box's own column does not count", {none, none, b2, none, none, none, none}, 2, +1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Box 2 is the one stepped in.
    EXPECT_EQ(NextAcceptableItem(c.boxes, 2, c.from, c.step, static_cast<int>(items.size()), text),
              c.expected);
  }
}

}  // namespace
}  // namespace norven
