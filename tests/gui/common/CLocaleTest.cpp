// A user in the C locale: the browse dialog's sizes, dates and file types come in Japanese, as its
// texts do. The locale is decided before the application object exists, so this test has a main
// of its own that starts the way the program does.
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QtTest>
#include <cstdlib>

#include "gui/common/QtTranslations.h"
#include "tests/support/TestSupport.h"

using namespace norven;

class CLocaleTest : public QObject {
  Q_OBJECT

 private slots:
  void whichEnvironmentsAreTheCLocale() {
    struct Case {
      QByteArray lcAll, lang;
      bool c;
    };
    const Case cases[] = {{"", "", true},           {"", "C", true},
                          {"", "POSIX", true},      {"", "C.UTF-8", true},
                          {"C", "ja_JP.UTF-8", true}, {"", "ja_JP.UTF-8", false},
                          {"de_DE.UTF-8", "C", false}, {"", "en_US.UTF-8", false}};
    for (const Case& c : cases) QCOMPARE(NamesTheCLocale(c.lcAll, c.lang), c.c);
  }

  void browseDialogSizesDatesAndTypesAreJapanese() {
    QCOMPARE(QLocale::system().language(), QLocale::Japanese);
    test::TempDir dir;
    test::WriteBytes(dir / "book.csv", std::string(809, 'x'));
    QFileSystemModel model;  // what the browse dialog lists the folder with
    QSignalSpy loaded(&model, &QFileSystemModel::directoryLoaded);
    const QModelIndex folder = model.setRootPath(QString::fromStdString(dir.path().string()));
    QVERIFY(loaded.wait(5000) || model.rowCount(folder) > 0);
    QTRY_COMPARE(model.rowCount(folder), 1);
    const QModelIndex book = model.index(0, 0, folder);
    QCOMPARE(book.siblingAtColumn(1).data().toString(), QString::fromUtf8("809 バイト"));
    const QString type = book.siblingAtColumn(2).data().toString();
    QVERIFY2(!type.contains(QLatin1String("document")), qPrintable(type));
    QCOMPARE(book.siblingAtColumn(3).data().toString(),
             QLocale(QLocale::Japanese, QLocale::Japan)
                 .toString(model.lastModified(book), QLocale::ShortFormat));
  }
};

int main(int argc, char** argv) {
  qputenv("LC_ALL", "C");
  qunsetenv("LANG");
  UseJapaneseLocaleInTheCLocale();
  QApplication app(argc, argv);
  CLocaleTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "CLocaleTest.moc"
