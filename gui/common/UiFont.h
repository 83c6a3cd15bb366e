#pragma once

#include <QFont>

namespace norven {

// The windows' font, "ＭＳ Ｐゴシック" at a pixel size, falling back to IPA P Gothic on Linux.
QFont UiFont(int pixelSize = 12);

// Registers the fallback once at start-up (UiFont does it too, lazily).
void InstallFontFallbacks();

}  // namespace norven
