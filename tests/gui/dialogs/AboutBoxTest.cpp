/*
 * Checks the about dialog against the about.dat of the source tree and against small files written
 * into a temporary program folder. The dialog takes its two texts from the file while it is being
 * constructed, so a test prepares the folder first and can look at the labels without showing the
 * window. Messages go to a recording sink and close requests to a counter, which together tell a
 * clean load from a failed one. QtTest calls a slot once for each row of the function with the
 * same name plus "_data".
 */
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <optional>

#include "gui/dialogs/AboutBox.h"
#include "tests/gui/Controls.h"
#include "tests/support/TestSupport.h"

using norven::TAboutBox;
using norven::test::S;
using norven::test::WriteBytes;

namespace {

const char* const kDesignVersion = "Version 1.0.0";
const char* const kDesignDataBase = "データベース：平成21年8月24日更新版";

// A program folder with help/ and, unless nullopt, an about.dat of these bytes.
struct Fixture {
  // The box must be destroyed before this fixture, because its close callback points back here.
  // Tests keep that order by declaring the fixture first and the box after it.
  norven::test::TempDir folder;
  norven::test::RecordingSink sink;
  int closeRequests = 0;

  // The help folder is created even for nullopt, so that case fails on the missing file and not on
  // a missing folder. An empty string is still a value and produces a file of zero bytes.
  std::unique_ptr<TAboutBox> Make(const std::optional<std::string>& aboutDat) {
    std::filesystem::create_directory(folder / "help");
    if (aboutDat) WriteBytes(folder / "help" / "about.dat", *aboutDat);
    return std::make_unique<TAboutBox>(folder.path(), sink, [this] { ++closeRequests; });
  }
};

}  // namespace

class AboutBoxTest : public QObject {
  Q_OBJECT
 private slots:
  void suppliedFileAndLayout();
  void readsBothLines_data();
  void readsBothLines();
  void failureReportsAndKeepsDesignTexts_data();
  void failureReportsAndKeepsDesignTexts();
  void closeButtonCloses();
};

void AboutBoxTest::suppliedFileAndLayout() {
  norven::test::RecordingSink sink;
  int closeRequests = 0;
  TAboutBox box(NORVEN_SOURCE_DIR, sink, [&] { ++closeRequests; });
  QVERIFY(sink.shown.empty());
  QCOMPARE(closeRequests, 0);
  QCOMPARE(Ui(box).Version->text(), QStringLiteral("Version 1.0.0"));
  QVERIFY(Ui(box).DataBase->text().startsWith(QString::fromUtf8("データベース：")));
  // This is the check that proves the file was read: its version line equals the design text, so
  // the Version label would look the same if nothing had been loaded.
  QVERIFY(Ui(box).DataBase->text() != QString::fromUtf8(kDesignDataBase));

  QCOMPARE(box.objectName(), QStringLiteral("AboutBox"));
  QCOMPARE(box.windowTitle(), QString::fromUtf8("バージョン情報"));
  QCOMPARE(box.size(), QSize(298, 244));
  QCOMPARE(Ui(box).Panel1->geometry(), QRect(8, 8, 282, 192));
  QCOMPARE(Ui(box).ProgramIcon->geometry(), QRect(16, 16, 64, 64));
  QVERIFY(!Ui(box).ProgramIcon->pixmap().isNull());
  QCOMPARE(Ui(box).ProductName1->text(), QString::fromUtf8("郵便番号と住所の "));
  QCOMPARE(Ui(box).ProductName2->text(), QString::fromUtf8("ノルヴェンツール"));
  QCOMPARE(Ui(box).ProductName2->font().pixelSize(), 21);
  QCOMPARE(Ui(box).Version->geometry(), QRect(88, 64, 164, 12));
  QCOMPARE(Ui(box).DataBase->geometry(), QRect(8, 112, 266, 12));
  QCOMPARE(Ui(box).OKButton->text(), QString::fromUtf8("閉じる"));
  QCOMPARE(Ui(box).OKButton->geometry(), QRect(210, 216, 80, 20));
  QVERIFY(Ui(box).OKButton->isDefault());
  // Fixed-width labels show their whole text.
  for (QLabel* label : {Ui(box).Version, Ui(box).DataBase, Ui(box).Copyright})
    QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
             qPrintable(label->text()));
}

void AboutBoxTest::readsBothLines_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("version");
  QTest::addColumn<QString>("dataBase");
  const QString edition = QString::fromUtf8("データベース：2099年版");
  // The break after each line may be CR LF, and neither of its characters may end up in the label.
  // The line "x" must be passed over without an error.
  QTest::newRow("cp932, CR LF, a third line ignored")
      << QByteArray::fromStdString("Version 9.8.7\r\n" + S("データベース：2099年版") + "\r\nx\r\n")
      << "Version 9.8.7" << edition;
  QTest::newRow("UTF-8 with its mark, LF, no last break")
      << QByteArray("\xEF\xBB\xBFVersion 9.8.7\n") + QString(edition).toUtf8() << "Version 9.8.7"
      << edition;
}

void AboutBoxTest::readsBothLines() {
  QFETCH(QByteArray, file);
  QFETCH(QString, version);
  QFETCH(QString, dataBase);
  Fixture f;
  auto box = f.Make(file.toStdString());
  QVERIFY(f.sink.shown.empty());
  QCOMPARE(Ui(*box).Version->text(), version);
  QCOMPARE(Ui(*box).DataBase->text(), dataBase);
}

void AboutBoxTest::failureReportsAndKeepsDesignTexts_data() {
  QTest::addColumn<bool>("present");
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("version");
  QTest::addColumn<QString>("kind");
  QTest::newRow("missing") << false << QByteArray() << kDesignVersion << "FileOpenError";
  QTest::newRow("zero bytes") << true << QByteArray() << kDesignVersion << "ListIndexError";
  // The first line is applied before the second is found missing. Version therefore changes to
  // 2.0.0 while DataBase keeps its design text, so a failed load can leave the box half filled.
  QTest::newRow("one line") << true << QByteArray("Version 2.0.0\r\n") << "Version 2.0.0"
                            << "ListIndexError";
}

void AboutBoxTest::failureReportsAndKeepsDesignTexts() {
  QFETCH(bool, present);
  QFETCH(QByteArray, file);
  QFETCH(QString, version);
  QFETCH(QString, kind);
  Fixture f;
  auto box = f.Make(present ? std::optional<std::string>(file.toStdString()) : std::nullopt);

  // The constructor must return normally even though loading failed: it reports once, asks once
  // for closing, and leaves a box whose labels can still be read.
  QCOMPARE(int(f.sink.shown.size()), 1);
  const auto& report = f.sink.shown[0];
  QCOMPARE(report.owner, nullptr);
  QCOMPARE(report.flags, 0x40010u);
  QCOMPARE(report.caption, S("例外 - 郵便番号と住所のノルヴェンツール"));
  QVERIFY(report.text.find(S("\n\n例外（") + kind.toStdString()) != std::string::npos);
  QVERIFY(report.text.ends_with(S("）が発生したため、アプリケーションを終了します！")));
  QCOMPARE(f.closeRequests, 1);
  QCOMPARE(Ui(*box).Version->text(), version);
  QCOMPARE(Ui(*box).DataBase->text(), QString::fromUtf8(kDesignDataBase));
}

void AboutBoxTest::closeButtonCloses() {
  Fixture f;
  // Two lines are the least that loads without a report, so the click is tested on a box that has
  // not asked for closing.
  auto box = f.Make("Version 1.0.0\r\nx\r\n");
  box->show();
  QVERIFY(box->isVisible());
  QTest::mouseClick(Ui(*box).OKButton, Qt::LeftButton);
  QVERIFY(!box->isVisible());
  // Closing with the button counts as accepting the dialog, not as rejecting it.
  QCOMPARE(box->result(), int(QDialog::Accepted));
}

QTEST_MAIN(AboutBoxTest)
#include "AboutBoxTest.moc"
