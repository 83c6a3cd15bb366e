// The results window: the grid over the result rows, the help labels and the export.
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QtTest>
#include <filesystem>

#include "gui/run/ResultForm.h"
#include "gui/run/ResultTableModel.h"
#include "gui/run/ResultWindowSizing.h"
#include "platform/PathText.h"
#include "tests/gui/Controls.h"
#include "tests/gui/run/RunFixture.h"

using namespace norven;
using namespace norven::test;

namespace {

const QColor kCrimson(220, 20, 60);
const QColor kGrey(128, 128, 128);
const std::string kExportName = "ノルヴェンエクスポートファイル";

// The bounds are loose because smoothed glyph edges blend the text colour with the background.
// Pure (220, 20, 60) passes; a white background fails on green and blue, black text on red.
bool LooksCrimson(QRgb p) { return qRed(p) > 160 && qGreen(p) < 90 && qBlue(p) < 120; }

// Both loops include the last row and column, since QRect's bottom() and right() are pixels inside
// it. The rectangle has to lie within the image.
int CrimsonPixels(const QImage& image, const QRect& rect) {
  int count = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) count += LooksCrimson(image.pixel(x, y));
  return count;
}

// Picks an export choice the way a user does (the keyboard moves the selection one item at a
// time, each move counting as the user's choice).
void ChooseExport(TResultForm& form, int choice) {
  // At most one of the two loops runs. From 0 to 4 the first sends four Down keys and the second
  // sends nothing. The choice has to be an index the box has, or the loop would never end.
  while (Ui(form).ComboBox1->currentIndex() < choice)
    QTest::keyClick(Ui(form).ComboBox1, Qt::Key_Down);
  while (Ui(form).ComboBox1->currentIndex() > choice)
    QTest::keyClick(Ui(form).ComboBox1, Qt::Key_Up);
}

// S turns each UTF-8 line into cp932 before the line end is added. The last line gets its CR LF
// too, so a non-empty expected file ends with one.
std::string CrLf(const std::vector<std::string>& utf8Lines) {
  std::string out;
  for (const std::string& line : utf8Lines) out += S(line) + "\r\n";
  return out;
}

}  // namespace

// Qt Test runs the private slots as tests, except helpLabels_data, which supplies the rows for
// helpLabels. A test declares its sink before its form, so that the form is destroyed first.
class ResultFormTest : public QObject {
  Q_OBJECT

 private slots:
  void gridShowsBlankRowsUntilTheFirstRun();
  void gridHoldsTheResultRows();
  void verdictColoursArePainted();
  void helpLabels_data();
  void helpLabels();
  void onlyAUserChoiceEnablesExport();
  void exportsChosenRowsUnderNumberedNames();
  void utf8BookIsShownAndExportedAsRead();
  void failedExportLeavesNothingAndKeepsTheChoice();
  void closeButtonResetsTheChoice();
  void showingPlacesTheWindowForTheScreen();
  void firstShowingIsExact();
  void tabLeavesTheGridAndArrowsMoveInIt();
};

// The 99 by 9 cells exist only in the model: ResultLines is still empty. Index (98, 8) is the last
// cell, and it gives an empty string, not the space shown for an empty field in a result row.
void ResultFormTest::gridShowsBlankRowsUntilTheFirstRun() {
  RecordingSink sink;
  TResultForm form(sink);
  const QAbstractItemModel* model = Ui(form).StringGrid1->model();
  QCOMPARE(model->rowCount(), 99);
  QCOMPARE(model->columnCount(), 9);
  QCOMPARE(model->index(98, 8).data().toString(), QString());
  QVERIFY(form.ResultLines().empty());
}

void ResultFormTest::gridHoldsTheResultRows() {
  RecordingSink sink;
  TResultForm form(sink);
  LineTable table = RunFixture::SampleResults();
  table.push_back(S("\"甲,乙\",\"\"\"引用\"\"\""));  // two fields only, the first with a comma
  form.SetResultTable(table);
  const QAbstractItemModel* model = Ui(form).StringGrid1->model();

  // Six lines went in: the title placeholder, four sample records and the odd row. The placeholder
  // is no grid row, so model row r shows line r + 1 of the table.
  QCOMPARE(model->rowCount(), 5);
  const char* titles[] = {"氏名",       "氏名（２）", "郵便番号",   "住所",    "住所（２)",
                          "住所（３）", "住所（４）", "変換後住所", "診断結果"};
  for (int c = 0; c < 9; ++c) {
    QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(titles[c]));
    QCOMPARE(model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::Alignment(Qt::AlignCenter));
  }
  const int widths[] = {88, 88, 80, 120, 120, 120, 120, 120, 120};
  for (int c = 0; c < 9; ++c) QCOMPARE(Ui(form).StringGrid1->columnWidth(c), widths[c]);
  QCOMPARE(Ui(form).StringGrid1->rowHeight(0), 16);

  // Empty fields show as one space; the rows themselves keep them empty.
  QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral(" "));
  QCOMPARE(model->index(1, 7).data().toString(),
           QString::fromUtf8("東西県北町市≪町域名の特定不可≫"));
  QCOMPARE(form.ResultLines(), table);
  QCOMPARE(model->index(4, 0).data().toString(), QString::fromUtf8("甲,乙"));
  QCOMPARE(model->index(4, 1).data().toString(), QString::fromUtf8("\"引用\""));
  QCOMPARE(model->index(4, 2).data().toString(), QString());  // beyond the row's fields
  QVERIFY(!model->index(4, 0).data(Qt::ForegroundRole).isValid());
  QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));
}

void ResultFormTest::verdictColoursArePainted() {
  RecordingSink sink;
  TResultForm form(sink);
  form.SetResultTable(RunFixture::SampleResults());
  form.show();
  QTableView* grid = Ui(form).StringGrid1;
  // Selected before the picture is taken, because a selected cell is normally drawn in the
  // palette's highlighted text colour, which would hide the verdict's crimson.
  grid->selectionModel()->select(grid->model()->index(3, 0), QItemSelectionModel::Select);
  const QImage image = grid->viewport()->grab().toImage();
  auto cell = [&](int row, int column) {
    // One pixel comes off each side so that grid lines and neighbouring cells are not counted.
    return grid->visualRect(grid->model()->index(row, column)).adjusted(1, 1, -1, -1);
  };
  QCOMPARE(CrimsonPixels(image, cell(0, 0)), 0);  // ＯＫ！
  QCOMPARE(CrimsonPixels(image, cell(0, 8)), 0);
  QVERIFY(CrimsonPixels(image, cell(2, 0)) > 0);  // 住所アンマッチ！, name cell
  QVERIFY(CrimsonPixels(image, cell(2, 8)) > 0);
  QVERIFY(CrimsonPixels(image, cell(3, 0)) > 0);  // selected cells keep the colour
  // The text starts 2 pixels in from the cell's edge.
  const QRect name = grid->visualRect(grid->model()->index(2, 0));
  // Walks the columns from the left and stops at the first crimson pixel. If there is none the
  // value stays -1, which the range check rejects. The range 2 to 4 leaves room for a glyph's own
  // margin and for faint edge pixels outside the colour bounds.
  int firstColumn = -1;
  for (int x = name.left(); x <= name.right() && firstColumn < 0; ++x)
    for (int y = name.top(); y <= name.bottom(); ++y)
      if (LooksCrimson(image.pixel(x, y))) {
        firstColumn = x - name.left();
        break;
      }
  QVERIFY2(firstColumn >= 2 && firstColumn <= 4, QByteArray::number(firstColumn));
}

// Each row is a separate run of helpLabels with its own form and sink. The number is the one in
// the label's name, which helpLabels turns into an array index by taking 2 off: Label3 is index 1.
void ResultFormTest::helpLabels_data() {
  QTest::addColumn<int>("label");
  QTest::addColumn<QString>("heading");
  QTest::newRow("Label2") << 2 << QString::fromUtf8("「診断結果」の「住所変換エラー！」に関して");
  QTest::newRow("Label3") << 3 << QString::fromUtf8("「診断結果」の「住所アンマッチ！」に関して");
  QTest::newRow("Label4") << 4 << QString::fromUtf8("「診断結果」の「一部を除きＯＫ！」に関して");
}

void ResultFormTest::helpLabels() {
  QFETCH(int, label);
  QFETCH(QString, heading);
  RecordingSink sink;
  TResultForm form(sink);
  form.show();
  QLabel* labels[] = {Ui(form).Label2, Ui(form).Label3, Ui(form).Label4};
  QLabel* clicked = labels[label - 2];

  QCOMPARE(clicked->toolTip(), QString::fromUtf8("クリックしてください！"));
  QCOMPARE(clicked->cursor().shape(), Qt::PointingHandCursor);
  QVERIFY(clicked->font().underline());
  // Enter and Leave are sent by hand, so the check does not depend on where the real pointer
  // stands. Only the entered label may turn from (0, 0, 128) to (0, 0, 255).
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(clicked, &enter);
  for (QLabel* l : labels)
    QCOMPARE(l->palette().color(QPalette::WindowText),
             l == clicked ? QColor(0, 0, 255) : QColor(0, 0, 128));
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(clicked, &leave);
  QCOMPARE(clicked->palette().color(QPalette::WindowText), QColor(0, 0, 128));

  QTest::mouseClick(clicked, Qt::LeftButton);
  QCOMPARE(sink.shown.size(), size_t{1});
  const RecordingSink::Shown& box = sink.shown[0];
  QCOMPARE(box.flags, 0x40u);
  QCOMPARE(U(box.caption), std::string("情報"));
  QCOMPARE(box.owner, static_cast<OwnerHandle>(static_cast<QWidget*>(&form)));
  // The blank line shows up as an empty second part. QCOMPARE returns from the test on a mismatch,
  // so the indexing below runs only when there are four parts.
  const QStringList parts = QString::fromStdString(U(box.text)).split(QLatin1Char('\n'));
  QCOMPARE(parts.size(), 4);  // heading, blank line, reason, advice
  QCOMPARE(parts[0], heading);
  QVERIFY(parts[1].isEmpty());
  QVERIFY(parts[2].startsWith(QString::fromUtf8("チェックプログラムにより、")));

  // With the suggested codes' column shown, one more line says what it holds.
  form.SetResultTable(RunFixture::SampleResults(), BookText(), ResultTableModel::kMostColumns);
  QTest::mouseClick(clicked, Qt::LeftButton);
  QCOMPARE(sink.shown.size(), size_t{2});
  const QStringList more = QString::fromStdString(U(sink.shown[1].text)).split(QLatin1Char('\n'));
  QCOMPARE(more.mid(0, 4), parts);
  QCOMPARE(more.size(), 5);
  QVERIFY(more[4].startsWith(QString::fromUtf8("「推定郵便番号」には、")));
}

void ResultFormTest::onlyAUserChoiceEnablesExport() {
  RecordingSink sink;
  TResultForm form(sink);
  QCOMPARE(Ui(form).ComboBox1->count(), 8);
  QCOMPARE(Ui(form).ComboBox1->currentIndex(), 0);
  QVERIFY(!Ui(form).Button1->isEnabled());
  // setCurrentIndex moves the box by program and must leave the button off, even at a real choice.
  // ChooseExport then needs one key press from 3 to 4, and that one counts.
  Ui(form).ComboBox1->setCurrentIndex(3);
  QVERIFY(!Ui(form).Button1->isEnabled());
  ChooseExport(form, 4);
  QVERIFY(Ui(form).Button1->isEnabled());
  ChooseExport(form, 0);
  QVERIFY(!Ui(form).Button1->isEnabled());
}

void ResultFormTest::exportsChosenRowsUnderNumberedNames() {
  TempDir dir;
  const std::filesystem::path desktop = dir / "Desktop";  // made by the first export
  const DesktopOverride desktopSetting(desktop);
  RecordingSink sink;
  TResultForm form(sink);
  form.SetResultTable(RunFixture::SampleResults());

  const std::string header =
      "氏名,氏名（２）,郵便番号,住所,住所（２),住所（３）,住所（４）,変換後住所,診断結果";
  // The order of the cases matters: they all export into one folder, and the names follow from the
  // files already there, first the plain name, then (2), then (3).
  struct Case {
    int choice;
    std::string file;
    std::vector<std::string> lines;  // UTF-8
  };
  // Unchosen columns stay empty in every export: the grid's spaces are only how it shows them.
  const Case cases[] = {
      {6,
       kExportName + ".csv",
       {header, "鈴木,,9980001,東西県西村東１,,,,南北県西村東,住所アンマッチ！",
        "田中,,12-34,南北県西村,,,,？,住所変換エラー！"}},
      {5,
       kExportName + "(2).csv",
       {header,
        "山田 太郎,,999-0001,東西県北町市南区１丁目,,,,東西県北町市南区（１・２丁目）,ＯＫ！"}},
      {3,
       kExportName + "(3).csv",
       {header, "鈴木,,9980001,東西県西村東１,,,,南北県西村東,住所アンマッチ！"}},
  };
  for (const Case& c : cases) {
    sink.shown.clear();
    ChooseExport(form, c.choice);
    QTest::mouseClick(Ui(form).Button1, Qt::LeftButton);
    // Compared byte for byte, in cp932 with CR LF. The stored quoting is not copied: the result
    // row quotes 山田 太郎 because of the space, the exported line does not.
    QCOMPARE(ReadBytes(desktop / PathFromUtf8(c.file)), CrLf(c.lines));
    QCOMPARE(sink.shown.size(), size_t{1});
    QCOMPARE(U(sink.shown[0].text), "デスクトップ上に、「" + c.file + "」を作成しました！");
    QCOMPARE(U(sink.shown[0].caption), std::string("情報"));
    QCOMPARE(sink.shown[0].flags, 0x40u);
    QCOMPARE(Ui(form).ComboBox1->currentIndex(), 0);
    QVERIFY(!Ui(form).Button1->isEnabled());
  }
  QCOMPARE(form.ResultLines(), RunFixture::SampleResults());
}

// A book read as UTF-8: the grid shows its characters that cp932 lacks, and the export is UTF-8
// with a byte-order mark holding them as read.
void ResultFormTest::utf8BookIsShownAndExportedAsRead() {
  TempDir dir;
  const std::filesystem::path desktop = dir / "Desktop";
  const DesktopOverride desktopSetting(desktop);
  BookText book(BookEncoding::Utf8);
  // The name goes through the book's own Decode while the rest of the row is cp932 from S, and
  // both end up in one stored line. Its space is why the name is quoted there.
  const std::string name = book.Decode("𠮷田 髙");
  const std::string row = S("東西県北町市南区１丁目,,,,東西県北町市南区（１・２丁目）,ＯＫ！");
  RecordingSink sink;
  TResultForm form(sink);
  form.SetResultTable({std::string(), "\"" + name + "\",,999-0001," + row}, book);
  QCOMPARE(Ui(form).StringGrid1->model()->index(0, 0).data().toString(),
           QString::fromUtf8("𠮷田 髙"));
  ChooseExport(form, 1);
  QTest::mouseClick(Ui(form).Button1, Qt::LeftButton);
  // The mark stands once, ahead of the header. U brings the rest of the row back to UTF-8, and the
  // name is expected with the bytes it had before Decode.
  QCOMPARE(ReadBytes(desktop / PathFromUtf8(kExportName + ".csv")),
           "\xEF\xBB\xBF" +
               std::string("氏名,氏名（２）,郵便番号,住所,住所（２),住所（３）,住所（４）,変換後住所,"
                           "診断結果\r\n𠮷田 髙,,999-0001,") +
               U(row) + "\r\n");
}

void ResultFormTest::failedExportLeavesNothingAndKeepsTheChoice() {
  TempDir dir;
  WriteBytes(dir / "file", "x");
  // A desktop path that cannot be a folder: nothing can be written there.
  const DesktopOverride desktopSetting(dir / "file" / "Desktop");
  RecordingSink sink;
  TResultForm form(sink);
  form.SetResultTable(RunFixture::SampleResults());
  ChooseExport(form, 1);
  QTest::mouseClick(Ui(form).Button1, Qt::LeftButton);

  QCOMPARE(sink.shown.size(), size_t{1});
  QCOMPARE(U(sink.shown[0].text),
           std::string("作成しようとしたファイルのエクスポートエラーが発生しました！"));
  QCOMPARE(U(sink.shown[0].caption), std::string("エラー"));
  QCOMPARE(sink.shown[0].flags, 0x10u);
  // Unlike after a successful export, the choice and the button stay as they were, so the user can
  // try again without choosing anew.
  QCOMPARE(Ui(form).ComboBox1->currentIndex(), 1);
  QVERIFY(Ui(form).Button1->isEnabled());
  // Counts the temporary folder's direct entries: only "file", written above, may be there, so a
  // partial export beside it would show.
  QCOMPARE(std::distance(std::filesystem::directory_iterator(dir.path()),
                         std::filesystem::directory_iterator()),
           std::ptrdiff_t{1});
}

void ResultFormTest::closeButtonResetsTheChoice() {
  RecordingSink sink;
  TResultForm form(sink);
  form.SetResultTable(RunFixture::SampleResults());
  form.show();
  ChooseExport(form, 2);
  form.close();  // title bar: the choice stays
  QVERIFY(form.isHidden());
  QCOMPARE(Ui(form).ComboBox1->currentIndex(), 2);
  form.show();
  // Button2 hides the window as close() does, but it also puts the export choice back to 0, which
  // turns the export button off. The result rows survive both ways.
  QTest::mouseClick(Ui(form).Button2, Qt::LeftButton);
  QVERIFY(form.isHidden());
  QCOMPARE(Ui(form).ComboBox1->currentIndex(), 0);
  QVERIFY(!Ui(form).Button1->isEnabled());
  QCOMPARE(form.ResultLines(), RunFixture::SampleResults());
}

void ResultFormTest::showingPlacesTheWindowForTheScreen() {
  RecordingSink sink;
  TResultForm form(sink);
  const QSize screen = form.screen()->geometry().size();
  const ResultWindowPlacement p = PlaceResultWindow(screen.width(), screen.height());
  form.show();
  form.hide();
  form.show();  // the frame is known from the first showing on
  QCOMPARE(form.isMaximized(), p.maximise);
  // The rectangle is compared only for a window that is not maximised. A 1280 by 1024 screen, for
  // example, gives 1024 by 768 at (128, 112).
  if (!p.maximise) QCOMPARE(form.frameGeometry(), QRect(p.left, p.top, p.width, p.height));
}

// The first showing takes the placement's outer rectangle exactly: with the main window up (the
// window manager gives both the same frame), and with no other window up, when the window cannot
// know its frame before it is shown and takes the placement once the platform tells it.
void ResultFormTest::firstShowingIsExact() {
  for (const bool mainWindowUp : {true, false}) {
    QWidget mainWindow(nullptr, Qt::Window);
    if (mainWindowUp) {
      mainWindow.show();
      QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    }
    RecordingSink sink;
    TResultForm form(sink);
    const QSize screen = form.screen()->geometry().size();
    const ResultWindowPlacement p = PlaceResultWindow(screen.width(), screen.height());
    QVERIFY2(!p.maximise, "needs a screen larger than 1024x768");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Without frames the outer and inner sizes are equal, and the next check could not tell
    // whether the frame had been taken into account.
    QVERIFY2(form.frameGeometry().size() != form.size(), "the platform draws frames");
    QCOMPARE(form.frameGeometry(), QRect(p.left, p.top, p.width, p.height));
  }
}

void ResultFormTest::tabLeavesTheGridAndArrowsMoveInIt() {
  RecordingSink sink;
  TResultForm form(sink);
  form.SetResultTable(RunFixture::SampleResults());
  form.show();
  form.activateWindow();
  // QApplication::focusWidget gives a widget only while the application has an active window, so
  // the focus checks have to wait for this.
  QVERIFY(QTest::qWaitForWindowActive(&form));
  QTableView* grid = Ui(form).StringGrid1;
  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(0, 0));
  // Right goes from (0, 0) to (0, 1) and Down to (1, 1). The last check expects (1, 1) again, so
  // Tab must not have moved the current cell.
  QTest::keyClick(grid, Qt::Key_Right);
  QCOMPARE(grid->currentIndex(), grid->model()->index(0, 1));
  QTest::keyClick(grid, Qt::Key_Down);
  QCOMPARE(grid->currentIndex(), grid->model()->index(1, 1));
  // Tab goes on to the export box, then to 実行 once a choice enables it; Shift+Tab comes back.
  QTest::keyClick(grid, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), Ui(form).ComboBox1);
  // The button has to be enabled before Tab is pressed, because Qt passes over disabled widgets in
  // the tab order.
  ChooseExport(form, 1);
  QTest::keyClick(Ui(form).ComboBox1, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), Ui(form).Button1);
  QTest::keyClick(Ui(form).Button1, Qt::Key_Backtab);
  QTest::keyClick(Ui(form).ComboBox1, Qt::Key_Backtab);
  QCOMPARE(QApplication::focusWidget(), grid);
  QCOMPARE(grid->currentIndex(), grid->model()->index(1, 1));
}

QTEST_MAIN(ResultFormTest)
#include "ResultFormTest.moc"
