#pragma once

#include <QLocale>

class QCoreApplication;
class QTranslator;

namespace norven {

// Installs Qt's own translations (the browse dialog, the edit boxes' menus, standard buttons) for
// the user's locale, or Japanese when Qt has none for it (the C locale among them), so that no
// English appears inside the program's Japanese windows. Returns the installed translator, a child
// of app (its filePath() names the file loaded), or nullptr when Qt's translations are missing.
QTranslator* InstallQtTranslations(QCoreApplication& app, const QLocale& locale);

}  // namespace norven
