/*
 * Turns plain pixel counts into the results window's rectangle and its grid's column widths, in
 * two independent functions that share no state.
 */
#include "gui/run/ResultWindowSizing.h"

#include <cstddef>

namespace norven {

ResultWindowPlacement PlaceResultWindow(int screenWidth, int screenHeight) {
  constexpr int kTaskBar = 32;
  ResultWindowPlacement p;
  // Both limits must hold: a 1280 x 720 screen takes the other branch and gets 1024 x 648 at left
  // 128, top 20.
  if (screenWidth <= 1024 && screenHeight <= 768) {
    p.width = 9 * screenWidth / 10;
    p.height = 9 * screenHeight / 10;
    p.maximise = true;
  } else {
    p.width = 1024;
    p.height = screenHeight > 800 ? 768 : 9 * screenHeight / 10;
  }
  p.left = (screenWidth - p.width) / 2;
  p.top = (screenHeight - kTaskBar - p.height) / 2;
  return p;
}

std::vector<int> FitColumnWidths(const std::vector<ColumnWish>& wishes, int room) {
  std::vector<int> widths;
  long long total = 0, spare = 0;
  for (const ColumnWish& w : wishes) {
    widths.push_back(w.wanted);
    total += w.wanted;
    if (w.shrinkable) spare += w.wanted - w.least;
  }
  const long long over = total - room;
  if (over <= 0 || spare == 0) return widths;
  // Each shrinkable column gives its share of the excess, rounded up so that the columns fit.
  for (std::size_t i = 0; i < wishes.size(); ++i) {
    const ColumnWish& w = wishes[i];
    if (!w.shrinkable) continue;
    if (over >= spare) {
      widths[i] = w.least;
    } else {
      // With 31 over and two columns that can spare 60 and 30, they give 21 and 11, one pixel more
      // than needed. As over is below spare here, no column drops under its least.
      const long long give = (over * (w.wanted - w.least) + spare - 1) / spare;
      widths[i] = static_cast<int>(w.wanted - give);
    }
  }
  return widths;
}

}  // namespace norven
