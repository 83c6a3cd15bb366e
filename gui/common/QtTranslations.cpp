/*
 * Settles the language of Qt's own texts in two stages: the environment is adjusted before Qt
 * reads its locale, and the qtbase translation is loaded once the application object exists.
 */
#include "gui/common/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QtGlobal>

namespace norven {

QTranslator* InstallQtTranslations(QCoreApplication& app, const QLocale& locale) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  auto* translator = new QTranslator(&app);
  // The C locale would load nothing and leave Qt's English source texts.
  const bool loaded =
      (locale.language() != QLocale::C &&
       translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) ||
      translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                       QStringLiteral("_"), folder);
  if (!loaded) {
    delete translator;
    return nullptr;
  }
  // Qt keeps only a pointer to an installed translator, so it must stay alive; app as its parent
  // sees to that.
  app.installTranslator(translator);
  return translator;
}

bool NamesTheCLocale(const QByteArray& lcAll, const QByteArray& lang) {
  // An empty LC_ALL counts as unset: with LANG "ja_JP.UTF-8" the answer is false, but LC_ALL "C"
  // beside the same LANG gives true.
  const QByteArray& name = lcAll.isEmpty() ? lang : lcAll;
  return name.isEmpty() || name == "C" || name == "POSIX" || name.startsWith("C.");
}

void UseJapaneseLocaleInTheCLocale() {
  if (NamesTheCLocale(qgetenv("LC_ALL"), qgetenv("LANG"))) qputenv("LC_ALL", "ja_JP.UTF-8");
}

}  // namespace norven
