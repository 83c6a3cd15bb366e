#pragma once

#include <string>
#include <vector>

namespace norven {

// What the windows need to look at home on this system, for the window layer to apply.

// The widget style named as the toolkit names it ("windowsvista" on Windows), or empty for the
// toolkit's own choice (Linux desktops differ too much to name one).
std::string NativeWidgetStyle();

// The UTF-8 family names that stand in, in this order, for the windows' Japanese font where the
// system lacks it: the Japanese UI fonts of Windows (Yu Gothic UI from Windows 10 on, Meiryo UI,
// MS UI Gothic), and on both systems the IPA fonts and Noto Sans CJK JP, which Linux has and
// Wine takes from it; Noto also has the characters of names beyond the IPA fonts (𠮷 and others
// of JIS X 0213).
std::vector<std::string> JapaneseFontFallbacks();

}  // namespace norven
