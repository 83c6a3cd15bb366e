#pragma once

#include <vector>

namespace norven {

// Where the results window goes on a screen: its outer rectangle, and whether it is then
// maximised.
struct ResultWindowPlacement {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool maximise = false;

  bool operator==(const ResultWindowPlacement&) const = default;
};

// Small screens (at most 1024 x 768) get nine tenths of the screen and a maximised window; larger
// ones a 1024-wide window, 768 high when the screen is taller than 800, else nine tenths of it.
// The 32 pixels kept free at the bottom leave room for the task bar.
ResultWindowPlacement PlaceResultWindow(int screenWidth, int screenHeight);

// A grid column's width wishes: what it would like (its content, up to its usual width), the
// least it can show its title in, and whether it may go below what it would like.
struct ColumnWish {
  int wanted = 0;
  int least = 0;  // at most wanted
  bool shrinkable = false;
};

// Widths that fit room when the wanted widths do not: the shrinkable columns give up width in
// proportion to what they have above their least, down to it, the others keep theirs. When even
// that does not fit, every shrinkable column has its least.
std::vector<int> FitColumnWidths(const std::vector<ColumnWish>& wishes, int room);

}  // namespace norven
