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

}  // namespace
}  // namespace norven
