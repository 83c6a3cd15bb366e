#pragma once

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

}  // namespace norven
