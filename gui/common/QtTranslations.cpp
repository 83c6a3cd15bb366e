#include "gui/common/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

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
  app.installTranslator(translator);
  return translator;
}

}  // namespace norven
