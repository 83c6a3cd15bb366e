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

// Whether the environment's locale (LC_ALL, else LANG) is the C locale: unset, "C", "POSIX" or
// "C.<codeset>".
bool NamesTheCLocale(const QByteArray& lcAll, const QByteArray& lang);

// In the C locale Qt writes the browse dialog's sizes, dates and file types in English ("809
// bytes", "CSV document") beside its Japanese texts: the process then takes the Japanese locale
// (LC_ALL=ja_JP.UTF-8). Qt reads the locale once, so this is called before the application object
// and before any QLocale exists.
void UseJapaneseLocaleInTheCLocale();

}  // namespace norven
