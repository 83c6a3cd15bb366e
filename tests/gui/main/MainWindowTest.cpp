// The main window driven as a user drives it: typing and browsing for the address book, ticking
// rows, choosing columns, and the workflow commands around them.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <new>

#include "addressbook/AddressBook.h"
#include "gui/run/ProgressForm.h"
#include "gui/run/ResultForm.h"
#include "platform/PlatformError.h"
#include "run/DiagnosisSession.h"
#include "platform/PathText.h"
#include "tests/gui/Controls.h"
#include "tests/support/BookReference.h"
#include "tests/gui/main/MainWindowFixture.h"
#include "tests/gui/main/MainWindowTests.h"

namespace norven::test {
namespace {

// Item 0 of each column box. Item n therefore stands for column n, and a 0 in the column map means
// that no column is chosen.
const QString kUnset = QString::fromUtf8("［未選択］");
QString T(const char* utf8) { return QString::fromUtf8(utf8); }

// Five columns; the fourth is longer than a numbered label shows.
const char* const kBook =
    "見本 一郎,ミホン イチロウ,999-0001,見本県見本市見本町一丁目五番,090-0000-0001\r\n"
    "見本 二郎,ミホン ジロウ,999-0002,見本県見本市本町二丁目,090-0000-0002\r\n";

// A header line where two columns share a name, then two records.
const char* const kHeaderBook =
    "氏名,住所,住所,郵便番号,ABCDEFGHIJKLMNOPQ\r\n"
    "見本 一郎,見本県見本市,見本町1-2,999-0001,x\r\n"
    "見本 二郎,見本県見本市,本町3-4,999-0002,y\r\n";

// The boxes in the slot order of ColumnMap: ComboBox1 and ComboBox2 fill slots 0 and 1, ComboBox3
// (the postal code) slot 2, and ComboBox4 to ComboBox7 slots 3 to 6.
std::array<QComboBox*, 7> Boxes(TMainForm& f) {
  return {Ui(f).ComboBox1, Ui(f).ComboBox2, Ui(f).ComboBox3, Ui(f).ComboBox4,
          Ui(f).ComboBox5, Ui(f).ComboBox6, Ui(f).ComboBox7};
}
std::array<QCheckBox*, 7> Checks(TMainForm& f) {
  return {Ui(f).CheckBox1, Ui(f).CheckBox2, Ui(f).CheckBox3, Ui(f).CheckBox4,
          Ui(f).CheckBox5, Ui(f).CheckBox6, Ui(f).CheckBox7};
}

// Toggles the box as a click would, so a second Tick unticks it. click() does nothing on a
// disabled button, hence the check first: without it a locked row would pass unnoticed here and
// fail somewhere later.
void Tick(QCheckBox* box) {
  QVERIFY2(box->isEnabled(), qPrintable(box->objectName()));
  box->click();
}

// The state of a window with nothing chosen (at start and after Reset).
void VerifyEmptyState(TMainForm& f) {
  QVERIFY(Ui(f).Edit1->text().isEmpty());
  QVERIFY(Ui(f).Edit1->isEnabled());
  QVERIFY(Ui(f).Button1->isEnabled());
  for (QCheckBox* check : Checks(f)) {
    QVERIFY2(!check->isChecked() && !check->isEnabled(), qPrintable(check->objectName()));
  }
  QVERIFY(!Ui(f).Label3->isEnabled());
  for (QComboBox* box : Boxes(f)) {
    QCOMPARE(Items(box), QStringList{kUnset});
    QCOMPARE(box->currentIndex(), 0);
    QVERIFY2(!box->isEnabled() && IsGrey(box), qPrintable(box->objectName()));
  }
  QVERIFY(!Ui(f).Continue1->isEnabled());
  QVERIFY(!Ui(f).Continue1Item->isEnabled());
  QVERIFY(!Ui(f).Reset1->isEnabled());
  QVERIFY(!Ui(f).Reset1Item->isEnabled());
  QCOMPARE(f.GetColumnMap(), (ColumnMap{0, 0, 0, 0, 0, 0, 0}));
  // focusWidget() gives the child that last took the focus inside this window, even when the
  // window was never shown; hasFocus() would be false there.
  QCOMPARE(f.focusWidget(), static_cast<QWidget*>(Ui(f).Edit1));
}

// Locked column controls: nothing below the path box can be used, every box back at "［未選択］".
void VerifyLocked(TMainForm& f) {
  for (QCheckBox* check : Checks(f)) QVERIFY2(!check->isEnabled(), qPrintable(check->objectName()));
  QVERIFY(!Ui(f).Label3->isEnabled());
  for (QComboBox* box : Boxes(f)) {
    QCOMPARE(Items(box), QStringList{kUnset});
    QVERIFY2(!box->isEnabled() && IsGrey(box), qPrintable(box->objectName()));
  }
  // Reset is left to the callers, because its state differs between locked cases: on while the
  // path box holds an unusable path, off once the box is emptied. Whether the check boxes are
  // ticked is not looked at either.
  QVERIFY(!Ui(f).Continue1->isEnabled());
}

// Just after a file was read: the header option, the name and address 1 check boxes and the
// postal code row are usable, nothing else.
void VerifyFileRead(TMainForm& f, int columns) {
  QVERIFY(Ui(f).CheckBox1->isEnabled());
  QVERIFY(Ui(f).CheckBox2->isEnabled());
  QVERIFY(Ui(f).CheckBox4->isEnabled());
  QVERIFY(Ui(f).Label3->isEnabled());
  QVERIFY(Ui(f).ComboBox3->isEnabled() && !IsGrey(Ui(f).ComboBox3));
  for (QCheckBox* check : {Ui(f).CheckBox3, Ui(f).CheckBox5, Ui(f).CheckBox6, Ui(f).CheckBox7})
    QVERIFY2(!check->isEnabled(), qPrintable(check->objectName()));
  for (QComboBox* box : Boxes(f)) {
    // One item more than the file has columns, for "［未選択］" at index 0.
    QCOMPARE(box->count(), columns + 1);
    QCOMPARE(box->currentIndex(), 0);
    if (box != Ui(f).ComboBox3)
      QVERIFY2(!box->isEnabled() && IsGrey(box), qPrintable(box->objectName()));
  }
  QVERIFY(Ui(f).Reset1->isEnabled());
  QVERIFY(!Ui(f).Continue1->isEnabled());
}

// Compares one recorded message with the UTF-8 literals of the tests; the recorded text is cp932,
// so Q() converts it first. The flags go with the caption in these tests: 0x10 with エラー, 0x40 with
// 情報 and 0x24 with 確認.
void VerifyMessage(const RecordingSink::Shown& shown, TMainForm& f, const char* text,
                   const char* caption, unsigned flags) {
  QCOMPARE(Q(shown.text), T(text));
  QCOMPARE(Q(shown.caption), T(caption));
  QCOMPARE(shown.flags, flags);
  // Owners are compared as raw addresses. The form is cast to QWidget* before void*, since a base
  // class part may lie at another address than the whole object.
  QCOMPARE(shown.owner, static_cast<void*>(static_cast<QWidget*>(&f)));
}

const char* const kImportError = "CSVファイルのインポートエラーが発生しました！";

// Runs `inDialog` once the browse dialog is up (inside its modal loop); a dialog still open
// afterwards (a failed check) is cancelled so that the test cannot hang.
void WhenBrowseDialogOpens(TMainForm& f, std::function<void(QFileDialog&)> inDialog) {
  // Must be called before the command that opens the dialog, because that command returns only
  // after the dialog has closed. The zero timer waits in the event queue and fires once the dialog
  // runs its own loop. The callback is copied, but the locals it refers to must live until then.
  QTimer::singleShot(0, &f, [&f, inDialog] {
    QFileDialog* dialog = Ui(f).OpenDialog1;
    QVERIFY(dialog->isVisible());
    inDialog(*dialog);
    if (dialog->isVisible()) dialog->reject();
  });
}

// The user types a file's path into the browse dialog's name box and confirms it.
void ChooseInDialog(QFileDialog& dialog, const QString& path) {
  // "fileNameEdit" is the object name Qt gives the name box in its own widget dialog. A native
  // system dialog has no such child, so this helper depends on the Qt one being in use.
  auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  QVERIFY(name != nullptr);
  name->setText(path);
  // accept() is protected in QFileDialog but public in QDialog. The cast only gets past the access
  // check: the call is virtual and still runs the file dialog's own handling, which may leave the
  // dialog open if it does not take the name.
  static_cast<QDialog&>(dialog).accept();
  QVERIFY(!dialog.isVisible());
}

}  // namespace

// Qt Test runs each private slot as a test of its own, in the order of declaration. Each slot
// builds a fresh MainWindowFixture, so no window state passes between tests. The usual path is to
// write a book, put its path into Edit1 (setText sets off the same reading as typing), work the
// rows with Tick and Choose, then compare the controls, the column map and the messages in
// fx.sink.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void startsEmptyWithEveryControlInPlace() {
    MainWindowFixture fx;
    TMainForm& f = *fx.form;
    QCOMPARE(f.objectName(), QStringLiteral("MainForm"));
    QCOMPARE(f.windowTitle(), T("ノルヴェンツール"));
    QCOMPARE(Ui(f).ClientArea->size(), QSize(324, 338));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    QCOMPARE(f.minimumSize(), f.maximumSize());
    QVERIFY(!(f.windowFlags() & Qt::WindowMaximizeButtonHint));
    VerifyEmptyState(f);
    QVERIFY(Ui(f).Timer1->isActive());
    QCOMPARE(Ui(f).Timer1->interval(), 500);
    QCOMPARE(f.SkipPathChange(), 0);

    const struct {
      QWidget* widget;
      QRect geometry;
    } places[] = {
        {Ui(f).Label1, {8, 34, 302, 12}},      {Ui(f).Edit1, {118, 61, 168, 20}},
        {Ui(f).Button1, {290, 63, 16, 16}},    {Ui(f).CheckBox1, {8, 88, 265, 17}},
        {Ui(f).GroupBox1, {8, 112, 308, 218}}, {Ui(f).ComboBox1, {110, 22, 190, 20}},
        {Ui(f).ComboBox3, {110, 78, 190, 20}}, {Ui(f).ComboBox7, {110, 182, 190, 20}},
    };
    for (const auto& p : places) QCOMPARE(p.widget->geometry(), p.geometry);
    // Captions stand two pixels lower than the box of their row: CheckBox7 at 184 beside ComboBox7
    // at 182, and Label3 at 80 beside ComboBox3 at 78.
    QCOMPARE(Ui(f).CheckBox7->y(), 184);
    QCOMPARE(Ui(f).Label3->pos(), QPoint(8, 80));

    const struct {
      QString shown;
      const char* expected;
    } texts[] = {
        {Ui(f).Label1->text(), "まず最初に、CSV形式の住所録ファイルを用意してください。"},
        {Ui(f).Label2->text(), "CSVファイルのパス："},
        {Ui(f).Button1->text(), "..."},
        {Ui(f).Button1->toolTip(), "「CSVファイルの参照」ダイアログを表示します。"},
        {Ui(f).CheckBox1->text(), "先頭行に列名が入ったCSVファイルを使用する"},
        {Ui(f).GroupBox1->title(), "出力する列の設定"},
        {Ui(f).CheckBox2->text(), "氏名："},
        {Ui(f).CheckBox3->text(), "氏名（２）："},
        {Ui(f).Label3->text(), "郵便番号（必須）："},
        {Ui(f).CheckBox4->text(), "住所："},
        {Ui(f).CheckBox7->text(), "住所（４）："},
        {Ui(f).Continue1->text(), "続行(&C)"},
        {Ui(f).Continue1->toolTip(), "続行：処理を進めます。"},
        {Ui(f).Reset1->text(), "リセット(&R)"},
        {Ui(f).ToolButton2->toolTip(), "リセット：アプリケーションを初期化します。"},
        {Ui(f).OpenDialog1->windowTitle(), "CSVファイルの参照"},
        {Ui(f).OpenDialog1->nameFilters().join(QString()), "CSVファイル(*.csv)"},
    };
    for (const auto& t : texts) QCOMPARE(t.shown, T(t.expected));

    // The menus, in order; "-" is a separator.
    const struct {
      QMenu* menu;
      const char* title;
      QStringList items;
    } menus[] = {
        {Ui(f).File1, "ファイル(&F)", {T("新規作成(&N)..."), "-", T("アプリケーションの終了(&X)")}},
        {Ui(f).Work1,
         "作業(&W)",
         {T("続行(&C)..."), T("リセット(&R)"), "-", T("オプション(&O)...")}},
        {Ui(f).Help1,
         "ヘルプ(&H)",
         {T("アプリケーション マニュアル(&M)"), "-", T("最新版のダウンロード(&N)"), "-",
          T("作者のホームページ(&H)"), T("ラグノートのダウンロード(&Y)"), "-",
          T("バージョン情報(&A)...")}},
    };
    for (const auto& m : menus) {
      QCOMPARE(m.menu->title(), T(m.title));
      QStringList items;
      for (QAction* a : m.menu->actions()) items << (a->isSeparator() ? "-" : a->text());
      QCOMPARE(items, m.items);
    }
    for (QAction* always : {Ui(f).New1, Ui(f).Exit1, Ui(f).Option, Ui(f).Manual1, Ui(f).Newest1,
                            Ui(f).MyWebSite1, Ui(f).MyWebSite2, Ui(f).About1})
      QVERIFY(always->isEnabled());
  }

  // Both commands are switched on by hand with no book loaded, so this looks only at how an action
  // passes its state on to its tool button and menu item, not at the rules for when it is enabled.
  void toolButtonsFollowTheirActions() {
    MainWindowFixture fx;
    TMainForm& f = *fx.form;
    QVERIFY(!Ui(f).ToolButton1->isEnabled());
    QVERIFY(!Ui(f).Continue1->icon().isNull() && !Ui(f).Reset1->icon().isNull());
    Ui(f).Continue1->setEnabled(true);
    QVERIFY(Ui(f).ToolButton1->isEnabled());
    QVERIFY(Ui(f).Continue1Item->isEnabled());
    // Tool button 1 keeps its own hint when its action changes.
    QCOMPARE(Ui(f).ToolButton1->toolTip(), T("続行：作業を進めます。"));
    Ui(f).Reset1->setEnabled(true);
    QVERIFY(Ui(f).ToolButton2->isEnabled());
    QVERIFY(Ui(f).Reset1Item->isEnabled());
  }

  void typingAPathReadsTheFileOnceItNamesACsvFile() {
    MainWindowFixture fx;
    TMainForm& f = *fx.form;
    const QString path = PathText(fx.WriteBook("book.csv", kBook));

    // Without its last letter the path ends in ".cs", which does not count as a CSV file: the
    // column controls stay locked, but Reset is already on because the box is no longer empty.
    fx.TypePath(path.chopped(1));
    VerifyLocked(f);
    QVERIFY(Ui(f).Reset1->isEnabled());

    fx.TypePath(QStringLiteral("v"));
    VerifyFileRead(f, 5);
    // Labels carry the column number and the field of the first record, and long fields are cut:
    // the fourth keeps 6 of its 14 characters, the fifth 12 of its 13.
    const QStringList labels{kUnset,
                             T("1列目（見本 一郎）"),
                             T("2列目（ミホン イチロウ）"),
                             T("3列目（999-0001）"),
                             T("4列目（見本県見本市...）"),
                             T("5列目（090-0000-000...）")};
    for (QComboBox* box : Boxes(f)) QCOMPARE(Items(box), labels);
    QCOMPARE(f.GetRecordLines().size(), std::size_t{2});

    // One letter too many, ".csvx", takes the path out of use again, and the labels read from the
    // book go with it.
    fx.TypePath(QStringLiteral("x"));
    VerifyLocked(f);
    QVERIFY(Ui(f).Reset1->isEnabled());

    Ui(f).Edit1->selectAll();
    QTest::keyClick(Ui(f).Edit1, Qt::Key_Delete);
    VerifyLocked(f);
    QVERIFY(!Ui(f).Reset1->isEnabled());
    QVERIFY(fx.sink.shown.empty());
  }

  // A UTF-8 book without a mark: its labels show the characters as written (cp932 lacks 𠮷), and
  // the window hands its decoding on to the run. A book with undecodable bytes gets one message
  // with their number; a clean one none.
  void bookEncodingAndUndecodableBytes() {
    MainWindowFixture fx;
    TMainForm& f = *fx.form;
    // Written as raw UTF-8, while WriteBook would convert the text to cp932.
    WriteBytes(fx.dir / "utf8.csv", "𠮷田 髙,999-0001\r\n");
    Ui(f).Edit1->setText(PathText(fx.dir / "utf8.csv"));
    VerifyFileRead(f, 2);
    QCOMPARE(Ui(f).ComboBox3->itemText(1), T("1列目（𠮷田 髙）"));
    QCOMPARE(f.GetBookText().Encoding(), BookEncoding::Utf8);
    QVERIFY(fx.sink.shown.empty());

    // 0x82 starts a two-byte cp932 character that 0xFF cannot finish. The message counts all three
    // bytes, 0x82, 0xFF and 0x80, while the columns around them are still read: the row gives
    // three.
    WriteBytes(fx.dir / "bad.csv", S("見本,999-0001,") + "\x82\xFF\x80\r\n");
    Ui(f).Edit1->setText(PathText(fx.dir / "bad.csv"));
    VerifyFileRead(f, 3);
    QCOMPARE(f.GetBookText().Encoding(), BookEncoding::Cp932);
    QCOMPARE(fx.sink.shown.size(), std::size_t{1});
    VerifyMessage(fx.sink.shown[0], f,
                  "住所録を Shift_JIS として読み込みました。3 バイトは文字として読めなかったため、"
                  "「?」に置き換えています。",
                  "情報", 0x40);
  }

  // A first line of a million fields: the boxes offer every column and stay usable, without a
  // widget item per column in each of the seven boxes.
  void aMillionColumnsAreOfferedInEveryBox() {
    MainWindowFixture fx;
    TMainForm& f = *fx.form;
    std::string line;
    // Field k holds the number k as text, so a label shows at once whether it belongs to the right
    // column.
    for (int k = 1; k <= 1000000; ++k) {
      if (k > 1) line += ',';
      line += std::to_string(k);
    }
    WriteBytes(fx.dir / "wide.csv", line + "\r\n");
    Ui(f).Edit1->setText(PathText(fx.dir / "wide.csv"));
    VerifyFileRead(f, 1000000);
    for (QComboBox* box : Boxes(f)) QCOMPARE(box->itemText(1000000), T("1000000列目（1000000）"));

    // The last column but one, to show that a high index reaches the column map unchanged.
    Choose(Ui(f).ComboBox3, 999999);
    QVERIFY(Ui(f).Continue1->isEnabled());
    QCOMPARE(f.GetColumnMap()[kSlotPostal], 999999);
    // Ticking the header option clears the choice just made and turns the numbered label into the
    // bare field, from "1000000列目（1000000）" to "1000000".
    Tick(Ui(f).CheckBox1);
    QCOMPARE(Ui(f).ComboBox3->currentIndex(), 0);
    QCOMPARE(Ui(f).ComboBox1->itemText(1000000), T("1000000"));
    QVERIFY(fx.sink.shown.empty());
  }

  void unusablePathsLockTheControls() {
    MainWindowFixture fx;
    TMainForm& f = *fx.form;
    const auto good = fx.WriteBook("book.csv", kBook);
    fx.WriteBook("名簿.Csv", kBook);
    fx.WriteBook("book.txt", kBook);
    std::filesystem::create_directory(fx.dir / "data.csv");
    WriteBytes(fx.dir / "empty.csv", "");
    WriteBytes(fx.dir / "breaks.csv", "\r\n\r\n\n");
    // A record line over the limit: a quote left open, the rest of the book joined to it.
    WriteBytes(fx.dir / "open-quote.csv", "a,\"9990001,b\n" + std::string(9u << 20, 'x') + "\n");

    const struct {
      const char* name;
      // True for files that pass the path check but yield no usable lines: those show the import
      // error. The others, a missing file, a folder, another extension or the spelling ".Csv",
      // lock the controls without a message.
      bool importError;
    } cases[] = {
        {"missing.csv", false}, {"名簿.Csv", false}, {"book.txt", false},
        {"data.csv", false},    {"empty.csv", true}, {"breaks.csv", true},
        {"open-quote.csv", true},
    };
    for (const auto& c : cases) {
      // A good book is loaded before each case, so that the locked state is seen to come from the
      // bad path and not to be left over from the case before. Clearing the sink then makes its
      // count belong to this case alone.
      Ui(f).Edit1->setText(PathText(good));
      VerifyFileRead(f, 5);
      fx.sink.shown.clear();

      Ui(f).Edit1->setText(PathText(fx.dir / c.name));
      VerifyLocked(f);
      QVERIFY2(Ui(f).Reset1->isEnabled(), c.name);
      QCOMPARE(fx.sink.shown.size(), std::size_t{c.importError ? 1u : 0u});
      if (c.importError) VerifyMessage(fx.sink.shown[0], f, kImportError, "エラー", 0x10);
    }
  }

  void aReadFailureAfterTheProbeShowsTheImportError() {
    MainWindowFixture fx;
    TMainForm& f = *fx.form;
    Ui(f).Edit1->setText(PathText(fx.WriteBook("book.csv", kBook)));
    const auto other = fx.WriteBook("other.csv", kHeaderBook);

    // Three kinds of failure: the program's own error, a standard exception, and a plain int,
    // which a handler for std::exception would not catch. The window has to treat them alike.
    const TMainForm::AddressBookLoader failures[] = {
        [](const std::filesystem::path&) -> LoadedBook {
          throw PlatformError(kFileReadError, S("読み込めません"));
        },
        [](const std::filesystem::path&) -> LoadedBook { throw std::bad_alloc(); },
        [](const std::filesystem::path&) -> LoadedBook { throw 42; },
    };
    for (const auto& failure : failures) {
      // In the first round the box already holds this path, so setText changes nothing and the
      // book read above still stands. In later rounds it replaces the failed path and the book is
      // read anew.
      Ui(f).Edit1->setText(PathText(fx.dir / "book.csv"));
      VerifyFileRead(f, 5);
      fx.sink.shown.clear();
      // Set only after the good book is in, so that the failure meets a window with usable
      // controls and stored lines.
      f.SetAddressBookLoader(failure);
      Ui(f).Edit1->setText(PathText(other));
      VerifyLocked(f);
      QCOMPARE(fx.sink.shown.size(), std::size_t{1});
      VerifyMessage(fx.sink.shown[0], f, kImportError, "エラー", 0x10);
      // The record lines of the last file read are kept.
      QVERIFY(f.GetRecordLines() == LoadAddressBook(fx.dir / "book.csv"));
      // The normal loader goes back in, or the next round could not read its good book.
      f.SetAddressBookLoader(
          [](const std::filesystem::path& p) { return ReadAddressBook(p, InputEncoding::Auto); });
    }
  }

  void theHeaderOptionRelabelsTheStoredColumns() {
    MainWindowFixture fx;
    TMainForm& f = *fx.form;
    const auto path = fx.WriteBook("header.csv", kHeaderBook);
    fx.TypePath(path);
    // Fills the name, address 1 and postal code rows, so that ticking the header option below has
    // choices to clear and a Continue command to switch off.
    Tick(Ui(f).CheckBox2);
    Choose(Ui(f).ComboBox1, 1);
    Tick(Ui(f).CheckBox4);
    Choose(Ui(f).ComboBox4, 2);
    Choose(Ui(f).ComboBox3, 4);
    QVERIFY(Ui(f).Continue1->isEnabled());
    QVERIFY(Ui(f).CheckBox5->isEnabled());
    // The file is not read again when the option changes.
    WriteBytes(path, S("a,b\r\n"));

    Tick(Ui(f).CheckBox1);
    // With the option on, labels are the bare header fields. Both 住所 columns stay in the list, and
    // the limit is longer than for numbered labels: the 17 letters of the last header are cut to
    // 16.
    const QStringList headers{kUnset,    T("氏名"),     T("住所"),
                              T("住所"), T("郵便番号"), T("ABCDEFGHIJKLMNOP...")};
    for (QComboBox* box : Boxes(f)) {
      QCOMPARE(Items(box), headers);
      QCOMPARE(box->currentIndex(), 0);
    }
    QCOMPARE(f.GetColumnMap(), (ColumnMap{0, 0, 0, 0, 0, 0, 0}));
    QVERIFY(!Ui(f).Continue1->isEnabled());
    // Only the choices are cleared, not the ticks. The ticked first rows stay usable, while name 2
    // and address 2 lock, since the row before each has no column any more.
    QVERIFY(Ui(f).CheckBox2->isChecked() && Ui(f).CheckBox4->isChecked());
    QVERIFY(Ui(f).ComboBox1->isEnabled() && Ui(f).ComboBox3->isEnabled() &&
            Ui(f).ComboBox4->isEnabled());
    QVERIFY(!Ui(f).CheckBox3->isEnabled() && !Ui(f).CheckBox5->isEnabled());
    QVERIFY(!Ui(f).ComboBox2->isEnabled() && IsGrey(Ui(f).ComboBox2));
    QVERIFY(!Ui(f).ComboBox5->isEnabled() && IsGrey(Ui(f).ComboBox5));
    QVERIFY(f.HeaderOptionTicked());

    Tick(Ui(f).CheckBox1);
    // Unticking brings the numbered labels back from the stored lines; the file on disk has only
    // two columns by now, yet the count stays at five columns and the unset item.
    QCOMPARE(Ui(f).ComboBox3->itemText(2), T("2列目（住所）"));
    QCOMPARE(Ui(f).ComboBox3->count(), 6);

    // A new file always starts with the option unticked.
    Tick(Ui(f).CheckBox1);
    Ui(f).Edit1->setText(PathText(fx.WriteBook("book.csv", kBook)));
    QVERIFY(!Ui(f).CheckBox1->isChecked());
    QVERIFY(!Ui(f).CheckBox2->isChecked() && !Ui(f).CheckBox4->isChecked());
    VerifyFileRead(f, 5);
    QCOMPARE(Ui(f).ComboBox1->itemText(1), T("1列目（見本 一郎）"));
  }

  // The rows form two chains, name to name 2 and address 1 to address 4, with the postal code on
  // its own. A row opens once the one before it has a column. Setting a row back to unset clears
  // the choices after it but keeps their ticks; unticking the head of a chain clears those ticks
  // as well.
  void rowsFollowTheRowBeforeThem() {
    MainWindowFixture fx;
    TMainForm& f = *fx.form;
    Ui(f).Edit1->setText(PathText(fx.WriteBook("book.csv", kBook)));

    // Name, then name 2.
    Tick(Ui(f).CheckBox2);
    QVERIFY(Ui(f).ComboBox1->isEnabled() && !IsGrey(Ui(f).ComboBox1));
    QCOMPARE(Ui(f).ComboBox1->currentIndex(), 0);
    QVERIFY(!Ui(f).CheckBox3->isEnabled());
    Choose(Ui(f).ComboBox1, 2);
    QVERIFY(Ui(f).CheckBox3->isEnabled());
    QVERIFY(!Ui(f).ComboBox2->isEnabled());
    Tick(Ui(f).CheckBox3);
    Choose(Ui(f).ComboBox2, 1);
    QCOMPARE(f.GetColumnMap(), (ColumnMap{2, 1, 0, 0, 0, 0, 0}));

    // Name loses its column, so name 2 locks and drops its choice, but its tick stays as a record
    // that the row was wanted.
    Choose(Ui(f).ComboBox1, 0);
    QVERIFY(!Ui(f).CheckBox3->isEnabled() && Ui(f).CheckBox3->isChecked());
    QVERIFY(!Ui(f).ComboBox2->isEnabled() && IsGrey(Ui(f).ComboBox2));
    QCOMPARE(Ui(f).ComboBox2->currentIndex(), 0);
    QCOMPARE(f.GetColumnMap(), (ColumnMap{0, 0, 0, 0, 0, 0, 0}));

    // A column for the name reopens name 2 with its tick, so the box is usable at once; the
    // earlier choice of column 1 does not return.
    Choose(Ui(f).ComboBox1, 3);
    QVERIFY(Ui(f).CheckBox3->isEnabled() && Ui(f).CheckBox3->isChecked());
    QVERIFY(Ui(f).ComboBox2->isEnabled() && !IsGrey(Ui(f).ComboBox2));
    QCOMPARE(Ui(f).ComboBox2->currentText(), kUnset);
    Choose(Ui(f).ComboBox2, 1);

    Tick(Ui(f).CheckBox2);  // untick
    QCOMPARE(f.GetColumnMap(), (ColumnMap{0, 0, 0, 0, 0, 0, 0}));
    QVERIFY(!Ui(f).ComboBox1->isEnabled() && Ui(f).ComboBox1->currentIndex() == 0);
    QVERIFY(!Ui(f).CheckBox3->isChecked() && !Ui(f).CheckBox3->isEnabled());
    QVERIFY(!Ui(f).ComboBox2->isEnabled() && Ui(f).ComboBox2->currentIndex() == 0);

    // Address 1 to 4.
    Tick(Ui(f).CheckBox4);
    Choose(Ui(f).ComboBox4, 1);
    Tick(Ui(f).CheckBox5);
    Choose(Ui(f).ComboBox5, 2);
    Tick(Ui(f).CheckBox6);
    Choose(Ui(f).ComboBox6, 3);
    Tick(Ui(f).CheckBox7);
    Choose(Ui(f).ComboBox7, 4);
    QCOMPARE(f.GetColumnMap(), (ColumnMap{0, 0, 0, 1, 2, 3, 4}));

    // Clearing address 2 turns slots 3 to 6 from 1, 2, 3, 4 into 1, 0, 0, 0: what comes before it
    // is kept and everything after it falls.
    Choose(Ui(f).ComboBox5, 0);
    QCOMPARE(f.GetColumnMap(), (ColumnMap{0, 0, 0, 1, 0, 0, 0}));
    for (QCheckBox* check : {Ui(f).CheckBox6, Ui(f).CheckBox7})
      QVERIFY(!check->isEnabled() && check->isChecked());
    for (QComboBox* box : {Ui(f).ComboBox6, Ui(f).ComboBox7})
      QVERIFY(!box->isEnabled() && IsGrey(box) && box->currentIndex() == 0);

    // The chain reopens one row at a time. Address 3 has its tick but no column yet, so address 4
    // has to wait until address 3 is chosen again.
    Choose(Ui(f).ComboBox5, 2);
    QVERIFY(Ui(f).CheckBox6->isEnabled() && Ui(f).ComboBox6->isEnabled());
    QVERIFY(!Ui(f).CheckBox7->isEnabled() && !Ui(f).ComboBox7->isEnabled());
    Choose(Ui(f).ComboBox6, 3);
    QVERIFY(Ui(f).CheckBox7->isEnabled() && Ui(f).ComboBox7->isEnabled());
    Choose(Ui(f).ComboBox7, 5);

    Tick(Ui(f).CheckBox4);  // untick
    QCOMPARE(f.GetColumnMap(), (ColumnMap{0, 0, 0, 0, 0, 0, 0}));
    for (QCheckBox* check : {Ui(f).CheckBox5, Ui(f).CheckBox6, Ui(f).CheckBox7})
      QVERIFY(!check->isChecked() && !check->isEnabled());
    for (QComboBox* box : {Ui(f).ComboBox4, Ui(f).ComboBox5, Ui(f).ComboBox6, Ui(f).ComboBox7})
      QVERIFY(!box->isEnabled() && IsGrey(box) && box->currentIndex() == 0);
    QVERIFY(Ui(f).CheckBox4->isEnabled());
    QVERIFY(fx.sink.shown.empty());
  }

  void aColumnChosenTwiceIsRefusedAndTheLastChoiceRestored() {
    MainWindowFixture fx;
    TMainForm& f = *fx.form;
    Ui(f).Edit1->setText(PathText(fx.WriteBook("book.csv", kBook)));
    const char* const sameColumn =
        "選択した列は既に設定済みです！処理を中止して元の状態に戻します。";

    Tick(Ui(f).CheckBox2);
    // Column 3 goes to the name and is then asked for by address 1, whose last accepted choice is
    // still the unset item; that is what it falls back to.
    Choose(Ui(f).ComboBox1, 3);
    Tick(Ui(f).CheckBox4);
    Choose(Ui(f).ComboBox4, 3);
    QCOMPARE(fx.sink.shown.size(), std::size_t{1});
    VerifyMessage(fx.sink.shown[0], f, sameColumn, "エラー", 0x10);
    QCOMPARE(Ui(f).ComboBox4->currentIndex(), 0);
    QVERIFY(!Ui(f).CheckBox5->isEnabled());  // address 1 still has no column

    Choose(Ui(f).ComboBox4, 2);
    // This time address 1 holds column 2, so the refusal returns it to 2 and not to unset. The box
    // has to remember its last accepted index for this, as the pick has already replaced it on
    // screen.
    Choose(Ui(f).ComboBox4, 3);
    QCOMPARE(fx.sink.shown.size(), std::size_t{2});
    QCOMPARE(Ui(f).ComboBox4->currentIndex(), 2);
    QCOMPARE(f.GetColumnMap(), (ColumnMap{3, 0, 0, 2, 0, 0, 0}));

    // The postal code row: Continue follows the restored choice.
    Choose(Ui(f).ComboBox3, 3);
    QCOMPARE(Ui(f).ComboBox3->currentIndex(), 0);
    QVERIFY(!Ui(f).Continue1->isEnabled());
    Choose(Ui(f).ComboBox3, 4);
    QVERIFY(Ui(f).Continue1->isEnabled());
    // Column 2 belongs to address 1, so the postal box goes back to 4.
    Choose(Ui(f).ComboBox3, 2);
    QCOMPARE(Ui(f).ComboBox3->currentIndex(), 4);
    QVERIFY(Ui(f).Continue1->isEnabled());
    // Four refusals by now: column 3 twice for address 1, then columns 3 and 2 for the postal
    // code. The accepted picks in between added no message.
    QCOMPARE(fx.sink.shown.size(), std::size_t{4});

    // "［未選択］" is never refused.
    Choose(Ui(f).ComboBox3, 0);
    Choose(Ui(f).ComboBox4, 0);
    QCOMPARE(fx.sink.shown.size(), std::size_t{4});
    QVERIFY(!Ui(f).Continue1->isEnabled());
    QCOMPARE(f.GetColumnMap(), (ColumnMap{3, 0, 0, 0, 0, 0, 0}));
  }

  // Moving with the keys skips columns that another box holds, where picking one from the list is
  // refused with a message. Otherwise a user stepping down the list would be stopped at every
  // taken column.
  void theKeyboardStepsPastAColumnChosenElsewhere() {
    MainWindowFixture fx;
    TMainForm& f = *fx.form;
    Ui(f).Edit1->setText(PathText(fx.WriteBook("book.csv", kBook)));
    Tick(Ui(f).CheckBox2);
    Choose(Ui(f).ComboBox1, 2);
    Choose(Ui(f).ComboBox3, 3);  // the postal code: column 3

    // (box, key, the item it lands on); the name box holds column 2, the postal box column 3.
    QComboBox* name = Ui(f).ComboBox1;
    QComboBox* postal = Ui(f).ComboBox3;
    const struct {
      QComboBox* box;
      Qt::Key key;
      int lands;
    } steps[] = {
        {name, Qt::Key_Down, 4},    // past column 3
        {name, Qt::Key_Up, 2},      // back past it
        {name, Qt::Key_Up, 1},      // a free column
        {name, Qt::Key_End, 5},     // the last column
        {name, Qt::Key_PageUp, 4},  // as ↑
        {name, Qt::Key_Home, 0},    // ［未選択］ is always free
        {name, Qt::Key_Down, 1},    // column 1 for the name
        {postal, Qt::Key_Up, 2},    // from column 3
        {postal, Qt::Key_Up, 0},    // past the name's column 1
        {postal, Qt::Key_Down, 2},  // and back past it
    };
    // The steps build on each other. The seventh puts the name on column 1, and only for that
    // reason does the postal box go from 2 straight to 0 and from 0 straight back to 2.
    for (const auto& step : steps) {
      QTest::keyClick(step.box, step.key);
      QCOMPARE(step.box->currentIndex(), step.lands);
    }
    QVERIFY(fx.sink.shown.empty());
    QCOMPARE(f.GetColumnMap(), (ColumnMap{1, 0, 2, 0, 0, 0, 0}));
    QVERIFY(Ui(f).Continue1->isEnabled());

    // A column actually chosen (from the open list) is still refused.
    Choose(name, 2);
    // Column 2 is now the postal code's, so the name returns to column 1.
    QCOMPARE(fx.sink.shown.size(), std::size_t{1});
    QCOMPARE(name->currentIndex(), 1);
  }

  void twoColumnsWithOneHeaderAreRefusedWithTheirOwnMessage() {
    MainWindowFixture fx;
    TMainForm& f = *fx.form;
    Ui(f).Edit1->setText(PathText(fx.WriteBook("header.csv", kHeaderBook)));
    Tick(Ui(f).CheckBox1);
    Tick(Ui(f).CheckBox4);
    // Columns 2 and 3 have different numbers but the same header, 住所. The check by number would
    // let the second pick through; it is the equal name that gets it refused.
    Choose(Ui(f).ComboBox4, 2);
    Tick(Ui(f).CheckBox5);
    Choose(Ui(f).ComboBox5, 3);
    QCOMPARE(fx.sink.shown.size(), std::size_t{1});
    VerifyMessage(fx.sink.shown[0], f,
                  "選択した列名は、既に設定済みの列で使われています！処理を中止して元の状態に戻し"
                  "ます。\n\n※CSVファイル内に同一の列名が存在し、それぞれの列名を選択した事が原因"
                  "です。",
                  "エラー", 0x10);
    QCOMPARE(Ui(f).ComboBox5->currentIndex(), 0);
    QVERIFY(!Ui(f).CheckBox6->isEnabled());
    QCOMPARE(f.GetColumnMap(), (ColumnMap{0, 0, 0, 2, 0, 0, 0}));
  }

  void theRunGetsTheColumnMapAndEveryLine() {
    MainWindowFixture fx;
    TMainForm& f = *fx.form;
    const auto path = fx.WriteBook("five.csv",
                                   "ID,氏名,住所1,住所2,郵便番号\r\n"
                                   "1,見本 一郎,見本県見本市,見本町1-2,999-0001\r\n"
                                   "2,見本 二郎,見本県見本市,本町3-4,999-0002\r\n");
    Ui(f).Edit1->setText(PathText(path));
    Tick(Ui(f).CheckBox1);
    Tick(Ui(f).CheckBox2);
    Choose(Ui(f).ComboBox1, 2);
    Choose(Ui(f).ComboBox3, 5);
    Tick(Ui(f).CheckBox4);
    Choose(Ui(f).ComboBox4, 3);
    Tick(Ui(f).CheckBox5);
    Choose(Ui(f).ComboBox5, 4);
    // In slot order: name from column 2, no name 2, postal code from column 5, addresses 1 and 2
    // from columns 3 and 4, and the last two rows unused.
    QCOMPARE(f.GetColumnMap(), (ColumnMap{2, 0, 5, 3, 4, 0, 0}));
    const LineTable lines = f.GetRecordLines();
    QCOMPARE(lines.size(), std::size_t{3});  // the header line included
    QVERIFY(lines == LoadAddressBook(path));
    QVERIFY(f.HeaderOptionTicked());
    QVERIFY(Ui(f).Continue1->isEnabled());
  }

  void continueAsksFirstThenRunsInTheProgressWindow() {
    MainWindowFixture fx;
    TMainForm& f = *fx.form;
    // A one-line postal code table, put in place before the session is built on the same folder.
    std::filesystem::create_directory(fx.dir / "data");
    WriteBytes(fx.dir / "data" / "KEN_ALL.CSV",
               S("99999,\"999  \",\"9990001\",\"ﾐﾎﾝｹﾝ\",\"ﾐﾎﾝｼ\",\"ﾐﾎﾝﾁｮｳ\",\"見本県\",\"見本市\","
                 "\"見本町\",0,0,0,0,0,0\r\n"));
    // Declared after the fixture, so the result window, session and progress window are destroyed
    // before the form and sink they were given.
    TResultForm results(fx.sink);
    DiagnosisSession session(fx.dir.path(), fx.sink);
    QVERIFY(!session.TerminationRequested());
    TProgressForm progress(session, fx.sink, f, results);
    f.AttachWindows(&progress, nullptr, nullptr);

    Ui(f).Edit1->setText(PathText(fx.WriteBook("header.csv", kHeaderBook)));
    Tick(Ui(f).CheckBox1);
    Choose(Ui(f).ComboBox3, 4);
    Tick(Ui(f).CheckBox4);
    Choose(Ui(f).ComboBox4, 2);
    // An arbitrary marker. A run sets the maximum to its own line count, so finding 12345 after
    // the No answer shows that no run was started.
    Ui(progress).ProgressBar1->setMaximum(12345);

    // Only one answer is queued. The second question below finds none left and is taken as Yes.
    fx.sink.answers = {mb::kIdNo};
    Ui(f).Continue1->trigger();
    QCOMPARE(fx.sink.shown.size(), std::size_t{1});
    VerifyMessage(fx.sink.shown[0], f,
                  "これより、CSVファイルに対してのプログラムによるチェック処理を開始します！\n"
                  "なお、処理件数によっては時間がかかる場合がありますので、ご了承ください。\n\n"
                  "処理を続行しますか？",
                  "確認", 0x24);
    QCOMPARE(Ui(progress).ProgressBar1->maximum(), 12345);
    QVERIFY(results.ResultLines().empty());

    Ui(f).Continue1Item->trigger();  // the menu item runs the same command; Yes this time
    QCOMPARE(fx.sink.shown.size(), std::size_t{2});
    QCOMPARE(Ui(progress).ProgressBar1->maximum(), 3);       // every line, the header included
    QCOMPARE(results.ResultLines().size(), std::size_t{3});  // title row and two records
    QVERIFY(!progress.isVisible());
    results.hide();
    // The main window keeps its settings for another run.
    QCOMPARE(f.GetColumnMap(), (ColumnMap{0, 0, 4, 2, 0, 0, 0}));
  }

  void resetReturnsToTheStartAndTheNextEditCounts() {
    MainWindowFixture fx;
    TMainForm& f = *fx.form;
    const auto path = fx.WriteBook("book.csv", kBook);
    fx.TypePath(path);
    Tick(Ui(f).CheckBox1);
    Tick(Ui(f).CheckBox2);
    Choose(Ui(f).ComboBox1, 1);
    Choose(Ui(f).ComboBox3, 3);

    // The tool button runs the Reset command, here with a path, ticks and choices to clear all at
    // once.
    Ui(f).ToolButton2->click();
    VerifyEmptyState(f);
    QCOMPARE(f.SkipPathChange(), 0);
    QCOMPARE(f.GetRecordLines().size(), std::size_t{2});  // kept until the next file is read

    // Reset with an empty path box leaves no flag behind to swallow the next change.
    f.Reset1Execute();
    QCOMPARE(f.SkipPathChange(), 0);
    VerifyEmptyState(f);
    // The same path as before the reset. Since the box was emptied in between, this counts as a
    // change and the book is read again.
    Ui(f).Edit1->setText(PathText(path));
    VerifyFileRead(f, 5);
    Ui(f).Reset1Item->trigger();
    VerifyEmptyState(f);
    QVERIFY(fx.sink.shown.empty());
  }

  void newAsksOnlyWhenAPathIsGivenThenBrowses() {
    MainWindowFixture fx;
    TMainForm& f = *fx.form;
    int dialogRuns = 0;
    // finished is sent whether the dialog is accepted or rejected, so this counts each time it was
    // opened and closed.
    connect(Ui(f).OpenDialog1, &QDialog::finished, this, [&dialogRuns] { ++dialogRuns; });
    const QString desktop = QDir(PathText(fx.desktop)).absolutePath();

    // Copied out inside the dialog and compared after it has closed: a failed comparison in the
    // callback would leave only the callback, not the test.
    QString shownFolder, acceptCaption;
    WhenBrowseDialogOpens(f, [&](QFileDialog& d) {
      shownFolder = d.directory().absolutePath();
      acceptCaption = d.labelText(QFileDialog::Accept);
      d.reject();
    });
    Ui(f).New1->trigger();
    QCOMPARE(dialogRuns, 1);
    QVERIFY(fx.sink.shown.empty());
    // Browsing starts at the desktop, which the fixture has pointed at its own folder.
    QCOMPARE(shownFolder, desktop);
    QCOMPARE(acceptCaption, T("選択(&S)"));

    const auto path = fx.WriteBook("book.csv", kBook);
    Ui(f).Edit1->setText(PathText(path));
    Tick(Ui(f).CheckBox2);
    Choose(Ui(f).ComboBox1, 2);
    // After No the dialog must not open, so its count stays at 1, and the path and column map stay
    // as they were.
    fx.sink.answers = {mb::kIdNo};
    Ui(f).New1->trigger();
    QCOMPARE(dialogRuns, 1);
    QCOMPARE(fx.sink.shown.size(), std::size_t{1});
    VerifyMessage(fx.sink.shown[0], f, "現在の設定内容を破棄します！よろしいですか？", "確認",
                  0x24);
    QCOMPARE(Ui(f).Edit1->text(), PathText(path));
    QCOMPARE(f.GetColumnMap(), (ColumnMap{2, 0, 0, 0, 0, 0, 0}));

    bool emptiedBeforeBrowsing = false;
    WhenBrowseDialogOpens(f, [&](QFileDialog& d) {
      // The old settings have to go before the dialog opens. The same file is picked again here,
      // and a box still holding its path would see no change and read nothing.
      emptiedBeforeBrowsing = Ui(f).Edit1->text().isEmpty() && !Ui(f).CheckBox2->isChecked();
      ChooseInDialog(d, PathText(path));
    });
    Ui(f).New1->trigger();  // Yes
    QCOMPARE(dialogRuns, 2);
    QVERIFY(emptiedBeforeBrowsing);
    QCOMPARE(Ui(f).Edit1->text(), PathText(path));
    VerifyFileRead(f, 5);
  }

  void browsingKeepsLongPathsWholeAndCancelChangesNothing() {
    MainWindowFixture fx;
    TMainForm& f = *fx.form;
    std::filesystem::path folder = fx.dir.path();
    while (folder.native().size() < 300) folder /= PathFromUtf8("とても長いフォルダの名前_0123456789");
    std::filesystem::create_directories(folder);
    const std::filesystem::path book = folder / PathFromUtf8("住所録.csv");
    WriteBytes(book, S("見本 一郎,999-0001,見本県\r\n"));
    const QString path = PathText(book);
    QVERIFY(path.toUtf8().size() > 300);
    const QString workingDirectory = QDir::currentPath();

    WhenBrowseDialogOpens(f, [&](QFileDialog& d) { ChooseInDialog(d, path); });
    Ui(f).Button1->click();
    QCOMPARE(Ui(f).Edit1->text(), path);
    VerifyFileRead(f, 3);

    // Choosing the file the path box already names does not read it again.
    WriteBytes(book, S("a,b,c,d,e,f\r\n"));
    WhenBrowseDialogOpens(f, [&](QFileDialog& d) { ChooseInDialog(d, path); });
    Ui(f).Button1->click();
    // Three columns of the first content and the unset item. Reading the file again would give 7,
    // as it now has six columns.
    QCOMPARE(Ui(f).ComboBox3->count(), 4);

    Choose(Ui(f).ComboBox3, 2);
    // Cancelling must leave the path, the chosen postal column and the Continue command alone.
    WhenBrowseDialogOpens(f, [](QFileDialog& d) { d.reject(); });
    Ui(f).Button1->click();
    QCOMPARE(Ui(f).Edit1->text(), path);
    QCOMPARE(Ui(f).ComboBox3->currentIndex(), 2);
    QVERIFY(Ui(f).Continue1->isEnabled());
    // File dialogs can move the working directory to the folder they visit; this one must not.
    QCOMPARE(QDir::currentPath(), workingDirectory);
    QVERIFY(fx.sink.shown.empty());
  }

  void returnWithTheCompletionListOpenClosesIt() {
    MainWindowFixture fx;
    TMainForm& f = *fx.form;
    const QString path = PathText(fx.WriteBook("book.csv", kBook));
    // Kept outside the callback so that the list can still be looked at once the dialog has
    // closed.
    QWidget* list = nullptr;
    WhenBrowseDialogOpens(f, [&](QFileDialog& d) {
      auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      QVERIFY(name != nullptr && name->completer() != nullptr);
      name->setText(path);
      list = name->completer()->popup();
      list->show();  // the list of names completing what was typed
      // One Return has to do both things: confirm the typed path and take the list away. The list
      // is a popup window of its own and could otherwise stay on screen without its dialog.
      QTest::keyClick(name, Qt::Key_Return);
      QVERIFY(!d.isVisible());
    });
    Ui(f).Button1->click();
    QCOMPARE(Ui(f).Edit1->text(), path);
    QVERIFY(list != nullptr);
    QVERIFY(!list->isVisible());
  }

  void leavingThePathBoxOrTheBrowseButtonSetsReset() {
    MainWindowFixture fx;
    TMainForm& f = *fx.form;
    f.show();
    f.activateWindow();
    // Real focus changes need a shown and active window. In the other tests the focus is only
    // remembered by the form, which would not do for rules tied to leaving a control.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    Ui(f).Edit1->setFocus(Qt::TabFocusReason);
    QVERIFY(Ui(f).Edit1->hasFocus());
    QVERIFY(!Ui(f).Reset1->isEnabled());
    Ui(f).Button1->setFocus(Qt::TabFocusReason);  // leaving the path box, whatever it holds
    QVERIFY(Ui(f).Reset1->isEnabled());
    Ui(f).Edit1->setFocus(Qt::BacktabFocusReason);  // leaving the browse button with no path
    QVERIFY(!Ui(f).Reset1->isEnabled());
    // Hidden and not closed, because closing the window asks a question first.
    f.hide();
  }

  void closingAsksFirstButExitDoesNot() {
    MainWindowFixture fx;
    TMainForm& f = *fx.form;
    Ui(f).Edit1->setText(PathText(fx.WriteBook("book.csv", kBook)));
    Choose(Ui(f).ComboBox3, 3);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));

    fx.sink.answers = {mb::kIdNo};
    // close() returns false when the window refuses the close event, as it does after No.
    QVERIFY(!f.close());
    QVERIFY(f.isVisible());
    QCOMPARE(fx.terminations, 0);
    QCOMPARE(fx.sink.shown.size(), std::size_t{1});
    VerifyMessage(fx.sink.shown[0], f, "アプリケーションを終了してよろしいですか？", "確認", 0x24);
    QCOMPARE(f.GetColumnMap(), (ColumnMap{0, 0, 3, 0, 0, 0, 0}));
    QVERIFY(Ui(f).Continue1->isEnabled());

    fx.sink.answers = {mb::kIdYes};
    f.RequestClose();  // what the other windows ask for after their errors
    // The termination handler of the fixture only counts, so the test program goes on after the
    // window has ended its own.
    QCOMPARE(fx.terminations, 1);
    QVERIFY(f.TerminationRequested());
    QVERIFY(!f.isVisible());

    // A second window, as the first has already ended. Exit goes straight to the termination
    // handler, with no question recorded.
    MainWindowFixture fresh;
    Ui(*fresh.form).Exit1->trigger();
    QCOMPARE(fresh.terminations, 1);
    QVERIFY(fresh.sink.shown.empty());
  }

  void label1BlinksSixTimesOnceAndEndsVisible() {
    MainWindowFixture fx;
    TMainForm& f = *fx.form;
    QVERIFY(Ui(f).Timer1->isActive());
    // State after each of nine ticks: hidden after the second, fourth and sixth, visible from the
    // seventh on. The timer stops there, and the two extra ticks neither hide the label nor raise
    // the count, which stays at 7.
    const bool hiddenAfterTick[] = {false, true, false, true, false, true, false, false, false};
    for (bool hidden : hiddenAfterTick) {
      // Ticks are made by direct calls. No event loop runs in this test, so the real 500 ms timer
      // adds none of its own.
      f.Timer1Timer();
      QCOMPARE(Ui(f).Label1->isHidden(), hidden);
    }
    QVERIFY(!Ui(f).Timer1->isActive());
    QCOMPARE(f.BlinkCount(), 7);
    // Reset returns the window to its start, but the blinking is not part of that and must not
    // begin again.
    f.Reset1Execute();
    QVERIFY(!Ui(f).Timer1->isActive());
  }
};

// Returns what qExec gives, the number of failed tests, so 0 means that all passed. The caller
// must have created the QApplication before this, as the tests build widgets.
int RunMainWindowTests(int argc, char** argv) {
  MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace norven::test

#include "MainWindowTest.moc"
