#pragma once

#include <QFont>
#include <QStringList>

namespace norven {

// The windows' font, "ＭＳ Ｐゴシック" at a pixel size, falling back to the system's Japanese UI
// fonts (Windows) or IPA P Gothic (Linux) where the system lacks it.
QFont UiFont(int pixelSize = 12);

// The families that stand in for it, in order (JapaneseFontFallbacks).
QStringList JapaneseFallbackFamilies();

// Registers the fallback once at start-up (UiFont does it too, lazily).
void InstallFontFallbacks();

}  // namespace norven
