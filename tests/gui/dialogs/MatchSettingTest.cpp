// The options dialog and the engine share data/setup.dat: a choice confirmed in the dialog is the
// one the next checked record uses, without restarting anything.
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <array>
#include <filesystem>

#include "engine/CheckProgram.h"
#include "tests/support/SingleRunProgram.h"
#include "gui/dialogs/OptionForm.h"
#include "tests/gui/Controls.h"
#include "tests/support/TestSupport.h"

using norven::test::S;

class MatchSettingTest : public QObject {
  Q_OBJECT
 private slots:
  void confirmedChoiceRulesTheNextCheck();
};

void MatchSettingTest::confirmedChoiceRulesTheNextCheck() {
  norven::test::TempDir folder;
  std::filesystem::create_directory(folder / "data");
  // One invented postal data line.
  norven::test::WriteBytes(folder / "data" / "KEN_ALL.CSV",
                           S("99999,\"999  \",\"9990001\",\"ﾐﾎﾝｹﾝ\",\"ﾐﾎﾝｼ\",\"ﾐﾎﾝﾁｮｳ\",\"見本県\","
                             "\"見本市\",\"見本町\",0,0,0,0,0,0\r\n"));
  norven::test::RecordingSink sink;
  norven::test::SingleRunProgram engine(folder.path(), sink);
  QVERIFY(!engine.TerminationRequested());
  norven::TOptionForm form(folder.path(), sink, [] { QFAIL("no close request expected"); });

  // Without the prefecture the address matches only when prefecture matching is skipped; a
  // foreign address only when matching is off.
  const std::array<std::string, 5> noPrefecture{S("999-0001"), S("見本市見本町1-2"), "", "", ""};
  const std::array<std::string, 5> elsewhere{S("999-0001"), S("別県別市"), "", "", ""};
  const auto verdictOf = [&](const std::array<std::string, 5>& record) {
    const std::string outcome = engine.CheckRecord(nullptr, record);
    return outcome.substr(outcome.find(',') + 1);
  };
  const auto choose = [&](QRadioButton* button) {
    form.show();
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    QTest::mouseClick(Ui(form).Button1, Qt::LeftButton);
    QVERIFY(!form.isVisible());
  };

  form.show();  // creates the file with the default
  form.reject();
  QCOMPARE(verdictOf(noPrefecture), S("住所アンマッチ！"));

  choose(Ui(form).RadioButton2);
  QCOMPARE(verdictOf(noPrefecture), S("ＯＫ！"));
  QCOMPARE(verdictOf(elsewhere), S("住所アンマッチ！"));

  choose(Ui(form).RadioButton3);
  QCOMPARE(verdictOf(elsewhere), S("ＯＫ！"));

  choose(Ui(form).RadioButton1);
  QCOMPARE(verdictOf(noPrefecture), S("住所アンマッチ！"));
  QVERIFY(sink.shown.empty());
}

QTEST_MAIN(MatchSettingTest)
#include "MatchSettingTest.moc"
