/*
 * Builds the interface font in a given pixel size, after making sure that substitute families are
 * registered for systems without the wanted one.
 */
#include "shell/UiFont.h"

namespace norven {

namespace {
const QString kFamily = QString::fromUtf8("ＭＳ Ｐゴシック");
}

void InstallFontFallbacks() {
  // The static initialiser runs once, however often UiFont calls this function.
  static const bool done = [] {
    QFont::insertSubstitutions(kFamily, {QStringLiteral("IPAPGothic"),
                                         QStringLiteral("IPAPゴシック"),
                                         QStringLiteral("IPAGothic"),
                                         QStringLiteral("Noto Sans CJK JP")});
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
