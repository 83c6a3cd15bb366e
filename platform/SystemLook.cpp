/*
 * Chooses the widget style and the Japanese fallback fonts by the platform the program is built
 * for.
 */
#include "platform/SystemLook.h"

namespace norven {

std::string NativeWidgetStyle() {
#ifdef _WIN32
  return "windowsvista";
#else
  return {};
#endif
}

std::vector<std::string> JapaneseFontFallbacks() {
  std::vector<std::string> families;
#ifdef _WIN32
  families = {"Yu Gothic UI", "Meiryo UI", "MS UI Gothic"};
#endif
  // Appended last, so on Windows its own fonts come first.
  for (const char* family : {"IPAPGothic", "IPA Pゴシック", "IPAGothic", "Noto Sans CJK JP"})
    families.emplace_back(family);
  return families;
}

}  // namespace norven
