#include "gui/common/UiFont.h"

#include <QStringList>

namespace norven {

namespace {
const QString kFamily = QString::fromUtf8("ＭＳ Ｐゴシック");
}

QStringList JapaneseFallbackFamilies() {
  return {QStringLiteral("IPAPGothic"), QString::fromUtf8("IPA Pゴシック"),
          QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP")};
}

void InstallFontFallbacks() {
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
