#include "gui/run/ResultWindowSizing.h"

namespace norven {

ResultWindowPlacement PlaceResultWindow(int screenWidth, int screenHeight) {
  constexpr int kTaskBar = 32;
  ResultWindowPlacement p;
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

}  // namespace norven
