/*
 * Drives the options dialog with mouse clicks and compares the bytes it leaves in data/setup.dat
 * and data/settings.dat. Each showing reads the files again and sets the controls; the confirm
 * button then stays disabled until a choice differs, and pressing it writes the files and closes
 * the dialog. Cancelling leaves the stored choice alone. Failures go to a recording sink and also
 * raise a close request, which the fixture counts. The dialog is constructed without touching the
 * files, so tests can prepare or damage them between building the fixture and calling show().
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "gui/dialogs/OptionForm.h"
#include "tests/gui/Controls.h"
#include "tests/support/TestSupport.h"

using norven::MatchMode;
using norven::MatchModeLine;
using norven::TOptionForm;
using norven::test::ReadBytes;
using norven::test::S;
using norven::test::U;
using norven::test::WriteBytes;

namespace {

// A program folder with data/, the dialog on it, and what the dialog reported.
struct Fixture {
  // The order of the members matters: they are destroyed from last to first, so the dialog goes
  // before the counter, the sink and the folder it was given.
  norven::test::TempDir folder;
  norven::test::RecordingSink sink;
  int closeRequests = 0;
  std::unique_ptr<TOptionForm> form;

  // Creates the data folder but no settings files, so a test that writes nothing starts from a
  // first use. The callback keeps the address of this fixture, which must therefore not be copied
  // or moved.
  Fixture() {
    std::filesystem::create_directory(folder / "data");
    form = std::make_unique<TOptionForm>(folder.path(), sink, [this] { ++closeRequests; });
  }
  std::filesystem::path SetupDat() const { return folder / "data" / "setup.dat"; }
  std::string Stored() const { return ReadBytes(SetupDat()); }
  // Options count from 1, as in the button names. A number other than 1 or 2 yields the third
  // button, so callers must stay within 1 to 3.
  QRadioButton* Radio(int i) const {
    return i == 1   ? Ui(*form).RadioButton1
           : i == 2 ? Ui(*form).RadioButton2
                    : Ui(*form).RadioButton3;
  }
  // Returns 0 when no option is selected, which differs from each valid number and makes a
  // comparison fail plainly.
  int Checked() const {
    for (int i = 1; i <= 3; ++i)
      if (Radio(i)->isChecked()) return i;
    return 0;
  }
  // The user picks an option with the mouse.
  void Pick(int i) const {
    QRadioButton* b = Radio(i);
    // Clicks near the left edge, where the round mark is. By default the click would go to the
    // middle of the widget, and a radio button with a short text does not react there.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
  }
};

// The exact content the dialog writes for a choice in a file without a byte order mark: one line
// ended by CR LF, whatever line break was there before.
std::string Line(MatchMode mode) { return MatchModeLine(mode) + "\r\n"; }

}  // namespace

class OptionFormTest : public QObject {
  Q_OBJECT
 private slots:
  void layout();
  void firstShowingCreatesTheDefault();
  void storedChoiceIsShown_data();
  void storedChoiceIsShown();
  void confirmWritesExactlyTheChoice_data();
  void confirmWritesExactlyTheChoice();
  void cancelWritesNothing();
  void unrecognisedFirstLineIsRepairedOnShowing_data();
  void unrecognisedFirstLineIsRepairedOnShowing();
  void markedFileKeepsItsEncoding();
  void fileWithoutLinesEndsInTheReport();
  void missingDataFolderEndsInTheReport();
  void failedSaveKeepsTheDialogOpen();
  void businessCodesSetting_data();
  void businessCodesSetting();
  void damagedSettingsFileEndsInTheReport();
};

void OptionFormTest::layout() {
  Fixture f;
  TOptionForm& form = *f.form;
  QCOMPARE(form.objectName(), QStringLiteral("OptionForm"));
  QCOMPARE(form.windowTitle(), QString::fromUtf8("オプション"));
  QCOMPARE(form.size(), QSize(336, 186));
  // Equal minimum and maximum sizes mean that the user cannot resize the window, so the fixed
  // positions below stay right.
  QCOMPARE(form.minimumSize(), form.maximumSize());
  QCOMPARE(Ui(form).GroupBox1->title(), QString::fromUtf8("住所照合チェック処理の設定"));
  QCOMPARE(Ui(form).GroupBox1->geometry(), QRect(8, 8, 320, 88));
  QCOMPARE(Ui(form).RadioButton1->text(),
           QString::fromUtf8("すべての照合を行う（都道府県名／市区町村名／町域名）"));
  QCOMPARE(Ui(form).RadioButton2->text(), QString::fromUtf8("都道府県名の照合を省略する"));
  QCOMPARE(Ui(form).RadioButton3->text(), QString::fromUtf8("照合を行わない"));
  QCOMPARE(Ui(form).Button1->text(), QString::fromUtf8("確定"));
  QCOMPARE(Ui(form).Button2->text(), QString::fromUtf8("キャンセル"));
  // Below today's controls, the settings of settings.dat.
  QCOMPARE(Ui(form).CheckBox1->text(), QString::fromUtf8("事業所の個別郵便番号も調べる（JIGYOSYO.CSV）"));
  QCOMPARE(Ui(form).CheckBox1->geometry(), QRect(16, 104, 312, 17));
  QVERIFY(!Ui(form).CheckBox1->isChecked());
  // The size hint includes the box itself as well as the text, so this catches a caption that
  // would be cut off at the fixed width.
  QVERIFY2(Ui(form).CheckBox1->sizeHint().width() <= Ui(form).CheckBox1->width(),
           qPrintable(Ui(form).CheckBox1->text()));
  QCOMPARE(Ui(form).CheckBox2->text(),
           QString::fromUtf8("表記のゆれを許容して照合する（推定郵便番号を表示）"));
  QCOMPARE(Ui(form).CheckBox2->geometry(), QRect(16, 124, 312, 17));
  QVERIFY(!Ui(form).CheckBox2->isChecked());
  QVERIFY2(Ui(form).CheckBox2->sizeHint().width() <= Ui(form).CheckBox2->width(),
           qPrintable(Ui(form).CheckBox2->text()));
  // The buttons are 6 pixels apart, as 162 + 80 is 242 and the second starts at 248. It ends at
  // 328, level with the right edge of the group box at 8 + 320.
  QCOMPARE(Ui(form).Button1->geometry(), QRect(162, 156, 80, 20));
  QCOMPARE(Ui(form).Button2->geometry(), QRect(248, 156, 80, 20));
  // Before the first showing: RadioButton1 selected, "確定" usable, nothing read yet.
  QVERIFY(Ui(form).RadioButton1->isChecked());
  QVERIFY(Ui(form).Button1->isEnabled());
  // Construction must not create the file; that is left to the first showing.
  QVERIFY(!std::filesystem::exists(f.SetupDat()));
  // Every text shows whole in the dialog's font.
  for (QRadioButton* b : {Ui(form).RadioButton1, Ui(form).RadioButton2, Ui(form).RadioButton3})
    QVERIFY2(b->sizeHint().width() <= b->width(), qPrintable(b->text()));
  for (QPushButton* b : {Ui(form).Button1, Ui(form).Button2})
    QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) < b->width(), qPrintable(b->text()));
}

void OptionFormTest::firstShowingCreatesTheDefault() {
  Fixture f;
  f.form->show();
  QCOMPARE(f.Stored(), Line(MatchMode::All));
  QCOMPARE(f.Checked(), 1);
  QCOMPARE(f.form->focusWidget(), Ui(*f.form).RadioButton1);
  // Enabled before the first showing, the button is now disabled, because the selected option
  // equals the stored one.
  QVERIFY(!Ui(*f.form).Button1->isEnabled());
  QVERIFY(f.form->Ready());
  QVERIFY(f.sink.shown.empty());

  // Picking the selected option again is no change.
  f.Pick(1);
  // What counts is a difference from the stored choice, not the click itself.
  QVERIFY(!Ui(*f.form).Button1->isEnabled());
  f.Pick(2);
  QVERIFY(Ui(*f.form).Button1->isEnabled());
}

void OptionFormTest::storedChoiceIsShown_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<int>("radio");
  QTest::newRow("all") << int(MatchMode::All) << 1;
  QTest::newRow("skip prefecture") << int(MatchMode::SkipPrefecture) << 2;
  QTest::newRow("no matching") << int(MatchMode::NoMatching) << 3;
}

void OptionFormTest::storedChoiceIsShown() {
  QFETCH(int, mode);
  QFETCH(int, radio);
  Fixture f;
  // Further lines are left alone while the first one is recognised.
  const std::string file = Line(MatchMode(mode)) + S("メモ\r\n");
  // The extra line shows that merely opening the dialog does not rewrite a file whose first line
  // is valid.
  WriteBytes(f.SetupDat(), file);
  f.form->show();
  QCOMPARE(f.Checked(), radio);
  // The keyboard focus follows the stored option instead of staying on the first button.
  QCOMPARE(f.form->focusWidget(), f.Radio(radio));
  QVERIFY(!Ui(*f.form).Button1->isEnabled());
  QCOMPARE(f.Stored(), file);
  QVERIFY(f.sink.shown.empty());
}

void OptionFormTest::confirmWritesExactlyTheChoice_data() {
  QTest::addColumn<int>("stored");
  QTest::addColumn<int>("picked");
  QTest::addColumn<int>("mode");
  QTest::newRow("all -> skip prefecture") << 1 << 2 << int(MatchMode::SkipPrefecture);
  QTest::newRow("all -> no matching") << 1 << 3 << int(MatchMode::NoMatching);
  QTest::newRow("no matching -> all") << 3 << 1 << int(MatchMode::All);
}

void OptionFormTest::confirmWritesExactlyTheChoice() {
  QFETCH(int, stored);
  QFETCH(int, picked);
  QFETCH(int, mode);
  Fixture f;
  // Turns the option number into the enum value, so it relies on MatchMode counting from 0 in the
  // order of the buttons. For example, 3 becomes 2, which the row calls no matching.
  WriteBytes(f.SetupDat(), Line(MatchMode(stored - 1)));
  f.form->show();
  QCOMPARE(f.Checked(), stored);
  f.Pick(picked);
  QVERIFY(Ui(*f.form).Button1->isEnabled());
  QTest::mouseClick(Ui(*f.form).Button1, Qt::LeftButton);

  QCOMPARE(f.Stored(), Line(MatchMode(mode)));
  QVERIFY(!f.form->isVisible());
  QCOMPARE(f.form->result(), int(QDialog::Accepted));

  // The next showing reads the file again and shows the saved option.
  f.form->show();
  // Showing the same object again must reload the file; the saved option is now the base for
  // detecting changes, so the confirm button is disabled once more.
  QCOMPARE(f.Checked(), picked);
  QVERIFY(!Ui(*f.form).Button1->isEnabled());
  QVERIFY(f.sink.shown.empty());
  QCOMPARE(f.closeRequests, 0);
}

void OptionFormTest::cancelWritesNothing() {
  Fixture f;
  WriteBytes(f.SetupDat(), Line(MatchMode::SkipPrefecture));
  f.form->show();
  f.Pick(3);
  QTest::mouseClick(Ui(*f.form).Button2, Qt::LeftButton);
  QVERIFY(!f.form->isVisible());
  QCOMPARE(f.form->result(), int(QDialog::Rejected));
  QCOMPARE(f.Stored(), Line(MatchMode::SkipPrefecture));

  f.form->show();
  // The abandoned third option must not survive in the hidden dialog: the next showing goes back
  // to what the file holds.
  QCOMPARE(f.Checked(), 2);
  QVERIFY(!Ui(*f.form).Button1->isEnabled());
}

void OptionFormTest::unrecognisedFirstLineIsRepairedOnShowing_data() {
  QTest::addColumn<QByteArray>("file");
  const std::string all = MatchModeLine(MatchMode::All);
  // The first line has to match exactly, so even one blank at its end makes it unknown.
  QTest::newRow("trailing blank") << QByteArray::fromStdString(all + " \r\n");
  QTest::newRow("half-width colon")
      << QByteArray::fromStdString(S("住所照合チェック処理:照合を行わない\r\n"));
  // A valid choice on the second line does not count. The dialog must fall back to the default and
  // not search further down.
  QTest::newRow("empty first line")
      << QByteArray::fromStdString("\r\n" + MatchModeLine(MatchMode::NoMatching) + "\r\n");
}

void OptionFormTest::unrecognisedFirstLineIsRepairedOnShowing() {
  QFETCH(QByteArray, file);
  Fixture f;
  WriteBytes(f.SetupDat(), file.toStdString());
  f.form->show();
  // The repair replaces the whole content, so the valid second line of the last row is gone as
  // well. No message tells the user.
  QCOMPARE(f.Stored(), Line(MatchMode::All));
  QCOMPARE(f.Checked(), 1);
  QVERIFY(!Ui(*f.form).Button1->isEnabled());
  QVERIFY(f.sink.shown.empty());
}

void OptionFormTest::markedFileKeepsItsEncoding() {
  Fixture f;
  const std::string bom = "\xEF\xBB\xBF";
  // Starts with a UTF-8 mark and a bare LF, so the test can see which of the two a save keeps.
  WriteBytes(f.SetupDat(), bom + U(MatchModeLine(MatchMode::SkipPrefecture)) + "\n");
  f.form->show();
  QCOMPARE(f.Checked(), 2);
  f.Pick(3);
  QTest::mouseClick(Ui(*f.form).Button1, Qt::LeftButton);
  // The mark and the UTF-8 text stay, while the line break becomes CR LF. Writing the other
  // encoding behind the mark would make the file unreadable on the next showing.
  QCOMPARE(f.Stored(), bom + U(MatchModeLine(MatchMode::NoMatching)) + "\r\n");
}

void OptionFormTest::fileWithoutLinesEndsInTheReport() {
  Fixture f;
  // An empty file is not treated like a missing one: a missing file is created with the default,
  // while a file without a first line is an error.
  WriteBytes(f.SetupDat(), "");
  f.form->show();
  QCOMPARE(int(f.sink.shown.size()), 1);
  const auto& report = f.sink.shown[0];
  // The dialog is cast to QWidget before its type is dropped, so that the address compared is that
  // of its QWidget part, the same kind of pointer the report carries as owner.
  QCOMPARE(report.owner, static_cast<void*>(static_cast<QWidget*>(f.form.get())));
  QCOMPARE(report.caption, S("例外 - 郵便番号と住所のノルヴェンツール"));
  QCOMPARE(report.flags, 0x10u);
  QVERIFY(report.text.find(S("\n\n例外（") + "ListIndexError") != std::string::npos);
  QVERIFY(report.text.ends_with(S("）が発生したため、アプリケーションを終了します！")));
  QCOMPARE(f.closeRequests, 1);
  // The quit question was answered No: the dialog stays, "確定" disabled, the file untouched.
  QVERIFY(f.form->isVisible());
  QVERIFY(!Ui(*f.form).Button1->isEnabled());
  QVERIFY(!f.form->Ready());
  QCOMPARE(f.Stored(), std::string());
  // After a failed load there is no stored choice to compare with, so picking an option must not
  // make saving possible.
  f.Pick(2);
  QVERIFY(!Ui(*f.form).Button1->isEnabled());
}

void OptionFormTest::missingDataFolderEndsInTheReport() {
  Fixture f;
  // This plain remove succeeds only on an empty folder, so it has to come before the first
  // showing, which would put setup.dat inside.
  std::filesystem::remove(f.folder / "data");
  f.form->show();
  QCOMPARE(int(f.sink.shown.size()), 1);
  QVERIFY(f.sink.shown[0].text.ends_with(S("）が発生したため、アプリケーションを終了します！")));
  QCOMPARE(f.closeRequests, 1);
  // The dialog creates a missing file but not a missing folder.
  QVERIFY(!std::filesystem::exists(f.folder / "data"));
}

void OptionFormTest::failedSaveKeepsTheDialogOpen() {
  Fixture f;
  f.form->show();
  f.Pick(2);
  // The showing has already created setup.dat, so the folder must be removed with its content.
  // Loading has succeeded by now, and only the save can fail.
  std::filesystem::remove_all(f.folder / "data");
  QTest::mouseClick(Ui(*f.form).Button1, Qt::LeftButton);

  QCOMPARE(int(f.sink.shown.size()), 1);
  const auto& report = f.sink.shown[0];
  QCOMPARE(report.owner, static_cast<void*>(static_cast<QWidget*>(f.form.get())));
  QCOMPARE(report.flags, 0x10u);
  // A failed save ends in another sentence than a failed load: it speaks of stopping the
  // operation, not of ending the application. A close request is raised all the same.
  QVERIFY(report.text.ends_with(S("）が発生したため、処理を中止します！")));
  QCOMPARE(f.closeRequests, 1);
  QVERIFY(f.form->isVisible());
  QCOMPARE(f.Checked(), 2);
  // The choice and the enabled button are kept, so the user can try to save again.
  QVERIFY(Ui(*f.form).Button1->isEnabled());
}

void OptionFormTest::businessCodesSetting_data() {
  QTest::addColumn<int>("box");            // 1 business codes, 2 tolerant match
  QTest::addColumn<QByteArray>("before");  // settings.dat; "-" for none
  QTest::addColumn<bool>("shown");
  QTest::addColumn<bool>("tick");          // the user clicks the check box
  QTest::addColumn<QByteArray>("after");   // settings.dat after 確定; "-" for none
  QTest::newRow("no file, untouched") << 1 << QByteArray("-") << false << false << QByteArray("-");
  // Ticking one box writes both settings, the other one with its value "off".
  QTest::newRow("no file, ticked") << 1 << QByteArray("-") << false << true
                                   << QByteArray("business-codes=on\r\ntolerant=off\r\n");
  // The two known settings are written first in a fixed order, whatever their order was before,
  // and the remaining lines follow unchanged. The click switches the box off because it starts
  // ticked.
  QTest::newRow("on, unticked, other lines kept")
      << 1 << QByteArray("tolerant=on\r\nbusiness-codes=on\r\nlater=1\r\n") << true << true
      << QByteArray("business-codes=off\r\ntolerant=on\r\nlater=1\r\n");
  // The bare LF and the absent tolerant line reveal a rewrite, since saving would add a CR and the
  // second setting.
  QTest::newRow("on, untouched: not rewritten")
      << 1 << QByteArray("business-codes=on\n") << true << false
      << QByteArray("business-codes=on\n");
  QTest::newRow("tolerant: no file, ticked") << 2 << QByteArray("-") << false << true
                                             << QByteArray("business-codes=off\r\ntolerant=on\r\n");
  // The comment line moves from the top to the end, behind the known settings, but is not lost.
  QTest::newRow("tolerant: on, unticked, other lines kept")
      << 2 << QByteArray("# mine\r\ntolerant=on\r\nbusiness-codes=on\r\n") << true << true
      << QByteArray("business-codes=on\r\ntolerant=off\r\n# mine\r\n");
  QTest::newRow("tolerant: on, untouched: not rewritten")
      << 2 << QByteArray("tolerant=on\n") << true << false << QByteArray("tolerant=on\n");
}

void OptionFormTest::businessCodesSetting() {
  QFETCH(int, box);
  QFETCH(QByteArray, before);
  QFETCH(bool, shown);
  QFETCH(bool, tick);
  QFETCH(QByteArray, after);
  Fixture f;
  const auto file = f.folder / "data" / "settings.dat";
  // The "-" marker means that no file is written, which keeps a missing file apart from an empty
  // one.
  if (before != "-") WriteBytes(file, before.toStdString());
  f.form->show();
  QCheckBox* checkBox = box == 1 ? Ui(*f.form).CheckBox1 : Ui(*f.form).CheckBox2;
  QCOMPARE(checkBox->isChecked(), shown);
  QVERIFY(!Ui(*f.form).Button1->isEnabled());
  if (tick) {
    QTest::mouseClick(checkBox, Qt::LeftButton, {}, QPoint(8, 8));
    QVERIFY(Ui(*f.form).Button1->isEnabled());
  } else {
    // Confirming then saves setup.dat, while settings.dat must stay as it was, or stay absent,
    // because neither check box changed.
    f.Pick(2);  // something else changes, so that 確定 can be pressed
  }
  QTest::mouseClick(Ui(*f.form).Button1, Qt::LeftButton);
  QVERIFY(!f.form->isVisible());
  QVERIFY(f.sink.shown.empty());
  if (after == "-")
    QVERIFY(!std::filesystem::exists(file));
  else
    QCOMPARE(QByteArray::fromStdString(ReadBytes(file)), after);
}

void OptionFormTest::damagedSettingsFileEndsInTheReport() {
  Fixture f;
  const auto file = f.folder / "data" / "settings.dat";
  // "yes" is not accepted as a value. The dialog must report it instead of quietly taking it for
  // on or off.
  WriteBytes(file, "business-codes=yes\r\n");
  f.form->show();
  QCOMPARE(int(f.sink.shown.size()), 1);
  QVERIFY(U(f.sink.shown[0].text).find("settings.dat\" の 1 行目が壊れています") != std::string::npos);
  QVERIFY(f.sink.shown[0].text.ends_with(S("）が発生したため、アプリケーションを終了します！")));
  QCOMPARE(f.closeRequests, 1);
  QVERIFY(!f.form->Ready());
  // Unlike an unknown first line in setup.dat, a damaged settings.dat is not repaired: its bytes
  // stay as they are.
  QCOMPARE(ReadBytes(file), std::string("business-codes=yes\r\n"));
}

QTEST_MAIN(OptionFormTest)
#include "OptionFormTest.moc"
