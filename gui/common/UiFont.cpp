/*
 * Builds the windows' font and registers its substitutes with Qt before the first such font is
 * made.
 */
#include "gui/common/UiFont.h"

#include <QStringList>

#include "platform/SystemLook.h"

namespace norven {

namespace {
const QString kFamily = QString::fromUtf8("ＭＳ Ｐゴシック");
}

QStringList JapaneseFallbackFamilies() {
  QStringList families;
  for (const std::string& family : JapaneseFontFallbacks())
    families << QString::fromStdString(family);
  return families;
}

void InstallFontFallbacks() {
  // The initialiser of a function's static runs on the first call only, so UiFont can call this
  // for each font at no further cost.
  static const bool done = [] {
    QFont::insertSubstitutions(kFamily, JapaneseFallbackFamilies());
    return true;
  }();
  (void)done;
}

QFont UiFont(int pixelSize) {
  InstallFontFallbacks();
  QFont font(kFamily);
  font.setPixelSize(pixelSize);
  return font;
}

}  // namespace norven
