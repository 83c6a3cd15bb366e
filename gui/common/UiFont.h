#pragma once

#include <QFont>
#include <QStringList>

namespace norven {

// The windows' font, "ＭＳ Ｐゴシック" at a pixel size, falling back to IPA P Gothic on Linux.
QFont UiFont(int pixelSize = 12);

// The families that stand in for a Japanese Windows font, in order: IPA P Gothic, then Noto Sans
// CJK JP, which also has the characters of names beyond the IPA fonts (𠮷 and others of JIS X 0213).
QStringList JapaneseFallbackFamilies();

// Registers the fallback once at start-up (UiFont does it too, lazily).
void InstallFontFallbacks();

}  // namespace norven
