#include <gtest/gtest.h>

#include "gui/run/ResultWindowSizing.h"

namespace norven {
namespace {

struct Screen {
  int width, height;
  ResultWindowPlacement expected;
};

TEST(PlaceResultWindow, FollowsTheScreenSize) {
  const Screen screens[] = {
      {1024, 768, {51, 22, 921, 691, true}},
      {800, 600, {40, 14, 720, 540, true}},
      {1280, 1024, {128, 112, 1024, 768, false}},
      {1366, 768, {171, 22, 1024, 691, false}},  // not taller than 800: nine tenths high
      {1024, 800, {0, 24, 1024, 720, false}},    // 1024 wide but too tall to count as small
  };
  for (const Screen& s : screens) {
    const ResultWindowPlacement p = PlaceResultWindow(s.width, s.height);
    EXPECT_EQ(p, s.expected) << s.width << "x" << s.height << ": " << p.left << "," << p.top << " "
                             << p.width << "x" << p.height << " max " << p.maximise;
  }
}

// Columns that fit keep what they want; else the shrinkable ones give up width in proportion to
// their room above their least, and the sum fits; never below the least, the others untouched.
TEST(FitColumnWidths, ShrinkableColumnsGiveWayInProportion) {
  const std::vector<ColumnWish> wishes = {
      {88, 40, false}, {120, 60, true}, {120, 100, true}, {120, 120, false}};
  struct Case {
    int room;
    std::vector<int> widths;
  };
  const Case cases[] = {
      {600, {88, 120, 120, 120}},  // room to spare
      {448, {88, 120, 120, 120}},  // exactly
      {408, {88, 90, 110, 120}},   // 40 over: 30 and 10 of 60 and 20 to spare
      {407, {88, 89, 109, 120}},   // each share rounded up, so that the columns fit
      {368, {88, 60, 100, 120}},   // all that can go
      {100, {88, 60, 100, 120}},   // less room than the leasts: the leasts
  };
  for (const Case& c : cases) {
    const std::vector<int> widths = FitColumnWidths(wishes, c.room);
    EXPECT_EQ(widths, c.widths) << "room " << c.room;
    int sum = 0;
    for (int w : widths) sum += w;
    if (c.room >= 368) EXPECT_LE(sum, c.room) << "room " << c.room;
  }
}

}  // namespace
}  // namespace norven
