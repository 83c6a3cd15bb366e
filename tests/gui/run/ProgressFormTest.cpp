// The diagnosis run in its windows: from Continue to the results window, and every way a run ends.
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <utility>

#include "gui/common/DesktopStyle.h"
#include "gui/run/ResultTableModel.h"
#include "platform/CommaText.h"
#include "platform/TextFile.h"
#include "tests/gui/Controls.h"
#include "tests/gui/run/RunFixture.h"

using namespace norven;
using namespace norven::test;

namespace {

// The lines of a table as readable text, for comparisons.
QString Text(const LineTable& cp932Lines) {
  QStringList lines;
  for (std::string_view line : cp932Lines) lines.append(QString::fromStdString(U(line)));
  return lines.join(QLatin1Char('\n'));
}

// Records the order in which watched windows get shown.
class ShowOrder : public QObject {
 public:
  ShowOrder(QWidget& a, QWidget& b) {
    a.installEventFilter(this);
    b.installEventFilter(this);
  }
  QList<QObject*> shown;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) shown.append(watched);
    return false;
  }
};

}  // namespace

class ProgressFormTest : public QObject {
  Q_OBJECT

 private slots:
  void completedRunShowsColouredResults();
  void figureSitsInsideItsGroupClearOfTheBar();
  void headerOptionSetsPercentages_data();
  void headerOptionSetsPercentages();
  void secondActivationAndTitleBarCloseDoNotDisturbARun();
  void nextRunReplacesResults();
  void listWithoutPrefecturesGetsANoteAboveTheGrid();
  void cancelStopsAtTheNextRecord();
  void cancelClickIsHandledBetweenRecords();
  void severalJobsGiveTheTableOfOne();
  void runKeepsOpenResultsAndDropsClosedOnes();
  void cancelStopsARunOfSeveralJobs();
  void lineWithTooFewFieldsResetsTheMainWindow();
  void exceptionMarkerAsksTheMainWindowToClose();
  void tolerantSettingAddsTheSuggestedCodesColumn();
  void minimisingHidesTheMainWindow();
  void cancelWhileMinimisedBringsTheMainWindowBack();
  void realPostalData();
  void settingsFileDecidesBusinessCodes();
};

void ProgressFormTest::completedRunShowsColouredResults() {
  RunFixture f;
  f.UseSampleBook();
  f.Continue();

  QVERIFY2(f.sink.shown.empty(), U(f.sink.shown.empty() ? "" : f.sink.shown[0].text).c_str());
  QCOMPARE(Text(f.results.ResultLines()), Text(RunFixture::SampleResults()));
  QVERIFY(f.results.isVisible());
  QVERIFY(!f.progress->isVisible());
  QCOMPARE(f.progress->State(), TProgressForm::RunState::Started);
  QCOMPARE(f.host.resets, 0);
  QCOMPARE(Ui(*f.progress).ProgressBar1->value(), 4);

  const QAbstractItemModel* model = Ui(f.results).StringGrid1->model();
  QCOMPARE(model->rowCount(), 4);
  const QVariant none;
  const QVariant crimson = QColor(220, 20, 60);
  const QVariant grey = QColor(128, 128, 128);
  const QVariant expected[4] = {none, grey, crimson,
                                crimson};  // ＯＫ！, 一部, アンマッチ, 変換エラー
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < ResultTableModel::kColumns; ++column)
      QCOMPARE(model->index(row, column).data(Qt::ForegroundRole), expected[row]);
  QCOMPARE(model->index(0, 0).data().toString(), QString::fromUtf8("山田 太郎"));
  QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral(" "));  // unchosen column
  QCOMPARE(model->index(3, 8).data().toString(), QString::fromUtf8("住所変換エラー！"));
}

// settings.dat is read when a run starts: business codes on looks codes up in JIGYOSYO.CSV; a
// damaged file stops the run with its message and leaves the file as it is. A UTF-8 book's text
// reaches the grid as read.
void ProgressFormTest::settingsFileDecidesBusinessCodes() {
  RunFixture f;
  WriteBytes(f.dir / "data/JIGYOSYO.CSV",
             S("99901,\"ｶﾌﾞ\",\"見本株式会社\",\"東西県\",\"北町市\",\"南区\",\"１－２\","
               "\"9998001\",\"999  \",\"北町\",0,0,0\r\n"));
  BookText book(BookEncoding::Utf8);
  f.host.lines = {book.Decode("𠮷田,999-8001,東西県北町市南区1-2")};
  f.host.book = book;
  f.host.map = RunFixture::SampleMap();
  const auto settings = f.dir / "data/settings.dat";

  f.Continue();  // no settings.dat: business codes off
  QCOMPARE(Text(f.results.ResultLines()),
           Text({",,,,,,,,", book.Decode("𠮷田") + S(",,999-8001,東西県北町市南区1-2,,,,？,住所変換エラー！")}));

  WriteBytes(settings, "business-codes=on\r\n");
  f.Continue();
  QCOMPARE(Text(f.results.ResultLines()),
           Text({",,,,,,,,", book.Decode("𠮷田") +
                                 S(",,999-8001,東西県北町市南区1-2,,,,東西県北町市南区１－２,ＯＫ！")}));
  QCOMPARE(Ui(f.results).StringGrid1->model()->index(0, 0).data().toString(),
           QString::fromUtf8("𠮷田"));
  QVERIFY(f.sink.shown.empty());

  WriteBytes(settings, "business-codes=perhaps\r\n");
  const LineTable before = f.results.ResultLines();
  f.Continue();
  QCOMPARE(f.sink.shown.size(), std::size_t{1});
  QVERIFY(U(f.sink.shown[0].text).find("settings.dat\" の 1 行目が壊れています") != std::string::npos);
  QVERIFY(f.sink.shown[0].text.ends_with(S("）が発生したため、処理を中止します！")));
  QCOMPARE(f.results.ResultLines(), before);
  QCOMPARE(ReadBytes(settings), std::string("business-codes=perhaps\r\n"));
  QVERIFY(!f.progress->isVisible());
}

void ProgressFormTest::figureSitsInsideItsGroupClearOfTheBar() {
  QApplication::setStyle(new DesktopStyle);  // the program's style
  RunFixture f;
  const ProgressFormControls ui = Ui(*f.progress);
  ui.Label1->setText(QStringLiteral("100%"));
  const QRect figure = ui.Label1->geometry();
  QVERIFY(!figure.intersects(ui.ProgressBar1->geometry()));
  QVERIFY(ui.GroupBox1->rect().contains(figure));
  // Below the frame line that carries the caption, and tall enough for its digits.
  QStyleOptionGroupBox option;
  option.initFrom(ui.GroupBox1);
  option.text = ui.GroupBox1->title();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  const QRect frame = ui.GroupBox1->style()->subControlRect(
      QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, ui.GroupBox1);
  QVERIFY(figure.top() > frame.top());
  QVERIFY(figure.height() >= 12);
  QVERIFY(ui.Label1->fontMetrics().horizontalAdvance(ui.Label1->text()) <= figure.width());
}

void ProgressFormTest::headerOptionSetsPercentages_data() {
  QTest::addColumn<bool>("header");
  QTest::addColumn<int>("records");
  QTest::addColumn<QStringList>("labels");
  QTest::newRow("five lines with header") << true << 5 << QStringList{"40%", "60%", "80%", "100%"};
  QTest::newRow("three lines") << false << 3 << QStringList{"33%", "66%", "100%"};
  QTest::newRow("header only") << true << 1 << QStringList{};
  QTest::newRow("no lines") << false << 0 << QStringList{};
}

void ProgressFormTest::headerOptionSetsPercentages() {
  QFETCH(bool, header);
  QFETCH(int, records);
  QFETCH(QStringList, labels);
  RunFixture f;
  for (int i = 0; i < records; ++i) f.host.lines.push_back(S("佐藤,9990001,東西県北町市南区"));
  f.host.map = RunFixture::SampleMap();
  f.host.header = header;
  QStringList shown;
  QObject::connect(f.progress.get(), &TProgressForm::RecordChecked,
                   [&] { shown.append(Ui(*f.progress).Label1->text()); });
  f.Continue();

  QCOMPARE(shown, labels);
  QCOMPARE(Ui(*f.progress).Label1->text(), labels.isEmpty() ? QStringLiteral("0%") : labels.back());
  // Without records the results window shows the title row alone.
  QCOMPARE(f.results.ResultLines().size(), static_cast<size_t>(labels.size() + 1));
  QVERIFY(f.results.isVisible());
}

void ProgressFormTest::secondActivationAndTitleBarCloseDoNotDisturbARun() {
  RunFixture f;
  f.UseSampleBook();
  int checked = 0;
  QObject::connect(f.progress.get(), &TProgressForm::RecordChecked, [&] {
    if (++checked != 1) return;
    f.progress->FormActivate();  // activated again while running
    f.progress->close();         // title bar close box
    QVERIFY(f.progress->isVisible());
  });
  f.Continue();

  QCOMPARE(checked, 4);
  QCOMPARE(Text(f.results.ResultLines()), Text(RunFixture::SampleResults()));
  QVERIFY(!f.progress->isVisible());
  // A finished run stays finished until the next Continue.
  f.progress->FormActivate();
  QCOMPARE(checked, 4);
}

void ProgressFormTest::nextRunReplacesResults() {
  RunFixture f;
  f.UseSampleBook();
  f.Continue();
  f.host.lines.resize(2);
  f.Continue();
  const LineTable all = RunFixture::SampleResults();
  const LineTable expected = {all[0], all[1]};
  QCOMPARE(Text(f.results.ResultLines()), Text(expected));
  QCOMPARE(Ui(f.results).StringGrid1->model()->rowCount(), 1);
}

// A list written without prefectures fails nearly throughout with the default setting: the results
// window says so in a line above the grid (no dialog on the way) and names the setting; the rows
// are the ones the run gives. The next run's results take the note away.
void ProgressFormTest::listWithoutPrefecturesGetsANoteAboveTheGrid() {
  RunFixture f;
  f.UseSampleBook();
  f.host.lines = {S("氏名,郵便番号,住所"), S("山田,999-0001,北町市南区１丁目"), S("鈴木,9980001,西村東１")};
  f.Continue();
  const auto* note = f.results.findChild<QLabel*>(QStringLiteral("RunNote"));
  QVERIFY(note != nullptr);
  QVERIFY(note->isVisible());
  QVERIFY(note->text().contains(QString::fromUtf8("「都道府県名の照合を省略する」")));
  QVERIFY(note->geometry().bottom() < Ui(f.results).StringGrid1->geometry().top());
  QCOMPARE(f.sink.shown.size(), size_t{0});
  QVERIFY(Text(f.results.ResultLines())
              .endsWith(QString::fromUtf8("鈴木,,9980001,西村東１,,,,南北県西村東,住所アンマッチ！")));

  f.host.lines = RunFixture::SampleBook();
  f.Continue();
  QVERIFY(!note->isVisible());
}

void ProgressFormTest::cancelStopsAtTheNextRecord() {
  RunFixture f;
  f.UseSampleBook();
  QList<int> lines;
  QObject::connect(f.progress.get(), &TProgressForm::RecordChecked, [&](int line) {
    lines.append(line);
    if (line == 2) QTest::mouseClick(Ui(*f.progress).Button1, Qt::LeftButton);
  });
  f.Continue();

  QCOMPARE(lines, (QList<int>{1, 2}));  // the record being checked when Cancel came is dropped
  QCOMPARE(f.progress->State(), TProgressForm::RunState::Cancelled);
  QVERIFY(!f.progress->isVisible());
  QVERIFY(!f.results.isVisible());
  QVERIFY(f.results.ResultLines().empty());
  QVERIFY(f.sink.shown.empty());
  QCOMPARE(f.host.resets, 0);
  QCOMPARE(f.host.closeRequests, 0);
  QVERIFY(f.host.main.isVisible());
}

void ProgressFormTest::cancelClickIsHandledBetweenRecords() {
  // The click arrives as an event; the run lets events through before each record.
  RunFixture f;
  f.progress->SetEventInterval(std::chrono::milliseconds(0));
  f.UseSampleBook();
  QList<int> lines;
  QObject::connect(f.progress.get(), &TProgressForm::RecordChecked, [&](int line) {
    lines.append(line);
    if (line == 1) QTimer::singleShot(0, Ui(*f.progress).Button1, &QPushButton::click);
  });
  f.Continue();

  QCOMPARE(lines, QList<int>{1});
  QCOMPARE(f.progress->State(), TProgressForm::RunState::Cancelled);
  QVERIFY(f.results.ResultLines().empty());
}

namespace {

// The sample book's records repeated: enough for several pieces of a run with several jobs.
std::vector<std::string> LongSampleBook(size_t copies) {
  const std::vector<std::string> sample = RunFixture::SampleBook();
  std::vector<std::string> lines{sample.front()};
  for (size_t c = 0; c < copies; ++c) lines.insert(lines.end(), sample.begin() + 1, sample.end());
  return lines;
}

}  // namespace

void ProgressFormTest::severalJobsGiveTheTableOfOne() {
  RunFixture f;
  f.UseSampleBook();
  f.host.lines = LongSampleBook(2500);  // 10,000 records
  QList<int> lines;
  QObject::connect(f.progress.get(), &TProgressForm::RecordChecked,
                   [&](int line) { lines.append(line); });
  f.progress->SetJobs(1);
  f.Continue();
  const LineTable one = f.results.ResultLines();
  QCOMPARE(one.size(), f.host.lines.size());
  const QList<int> oneOrder = lines;

  for (const size_t jobs : {2, 3}) {
    lines.clear();
    f.progress->SetJobs(jobs);
    f.Continue();
    QVERIFY(f.sink.shown.empty());
    QVERIFY(f.results.ResultLines() == one);
    QCOMPARE(lines, oneOrder);  // every record's progress, in book order
    QCOMPARE(Ui(*f.progress).ProgressBar1->value(), 10000);
  }
}

void ProgressFormTest::cancelStopsARunOfSeveralJobs() {
  // The click arrives as an event between records kept, as in a run of one job.
  RunFixture f;
  f.progress->SetEventInterval(std::chrono::milliseconds(0));
  f.progress->SetJobs(3);
  f.UseSampleBook();
  f.host.lines = LongSampleBook(2500);
  int last = 0;
  bool clicked = false;
  QObject::connect(f.progress.get(), &TProgressForm::RecordChecked, [&](int line) {
    last = line;
    if (line != 3000 || std::exchange(clicked, true)) return;
    QTimer::singleShot(0, Ui(*f.progress).Button1, &QPushButton::click);
  });
  f.Continue();

  QCOMPARE(last, 3000);
  QCOMPARE(f.progress->State(), TProgressForm::RunState::Cancelled);
  QVERIFY(f.results.ResultLines().empty());
  QVERIFY(!f.results.isVisible());
  QVERIFY(f.sink.shown.empty());
  QCOMPARE(f.host.resets, 0);

  // The next Continue runs the whole book.
  f.Continue();
  QCOMPARE(last, 10000);
  QCOMPARE(f.results.ResultLines().size(), f.host.lines.size());
}

void ProgressFormTest::runKeepsOpenResultsAndDropsClosedOnes() {
  RunFixture f;
  f.UseSampleBook();
  f.Continue();
  const LineTable shown = f.results.ResultLines();
  QCOMPARE(shown.size(), size_t{5});
  QObject::connect(f.progress.get(), &TProgressForm::RecordChecked,
                   [&] { f.progress->Button1Click(); });

  f.Continue();  // cancelled: the open results window still shows the last results
  QCOMPARE(f.progress->State(), TProgressForm::RunState::Cancelled);
  QVERIFY(f.results.isVisible());
  QVERIFY(f.results.ResultLines() == shown);

  f.results.close();
  f.Continue();  // nothing can show a closed window's rows again: dropped when the run starts
  QCOMPARE(f.progress->State(), TProgressForm::RunState::Cancelled);
  QVERIFY(!f.results.isVisible());
  QVERIFY(f.results.ResultLines().empty());
  QCOMPARE(Ui(f.results).StringGrid1->model()->rowCount(), 0);
}

void ProgressFormTest::lineWithTooFewFieldsResetsTheMainWindow() {
  RunFixture f;
  f.UseSampleBook();
  f.host.lines.insert(f.host.lines.begin() + 2, S("佐藤,9990002"));  // no address column
  f.Continue();

  QCOMPARE(f.sink.shown.size(), size_t{1});
  QCOMPARE(U(f.sink.shown[0].text),
           std::string("CSVファイル内の書式に誤りがあるようです！確認してください。"));
  QCOMPARE(U(f.sink.shown[0].caption), std::string("エラー"));
  QCOMPARE(f.sink.shown[0].flags, 0x10u);
  QCOMPARE(f.sink.shown[0].owner,
           static_cast<OwnerHandle>(static_cast<QWidget*>(f.progress.get())));
  QCOMPARE(f.host.resets, 1);
  QCOMPARE(f.host.closeRequests, 0);
  QVERIFY(f.results.ResultLines().empty());
  QVERIFY(!f.results.isVisible());
  QVERIFY(!f.progress->isVisible());
}

void ProgressFormTest::exceptionMarkerAsksTheMainWindowToClose() {
  RunFixture f;
  WriteBytes(f.dir / "data/setup.dat", "");  // no first line: the check reports an exception
  f.UseSampleBook();
  int checked = 0;
  QObject::connect(f.progress.get(), &TProgressForm::RecordChecked, [&] { ++checked; });
  f.Continue();

  QCOMPARE(checked, 0);
  QVERIFY(f.sink.shown.size() >= 2);  // the check's own exception report, then the run's message
  const RecordingSink::Shown& last = f.sink.shown.back();
  QCOMPARE(U(last.text), std::string("例外が発生したため、アプリケーションを強制終了します！"));
  QCOMPARE(U(last.caption), std::string("エラー"));
  QCOMPARE(last.flags, 0x10u);
  QCOMPARE(f.progress->State(), TProgressForm::RunState::Ready);
  QCOMPARE(f.host.closeRequests, 1);
  QCOMPARE(f.host.resets, 0);
  QVERIFY(f.results.ResultLines().empty());
  QVERIFY(!f.progress->isVisible());
}

void ProgressFormTest::minimisingHidesTheMainWindow() {
  RunFixture f;
  f.UseSampleBook();
  QList<bool> mainVisible;
  QObject::connect(f.progress.get(), &TProgressForm::RecordChecked, [&](int line) {
    if (line == 1 || line == 3) f.progress->setWindowState(Qt::WindowMinimized);
    if (line == 2) f.progress->setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();  // the platform's answer to the change, as for a user
    mainVisible.append(f.host.main.isVisible());
  });
  ShowOrder order(f.host.main, f.results);
  f.Continue();

  QCOMPARE(mainVisible, (QList<bool>{false, true, false, false}));
  // Restored at record 2; the run ended while minimised, so the main window comes back before
  // the results.
  QCOMPARE(order.shown, (QList<QObject*>{&f.host.main, &f.host.main, &f.results}));
  QVERIFY(!f.progress->isMinimized());
}

void ProgressFormTest::cancelWhileMinimisedBringsTheMainWindowBack() {
  RunFixture f;
  f.UseSampleBook();
  QObject::connect(f.progress.get(), &TProgressForm::RecordChecked, [&](int line) {
    if (line != 1) return;
    f.progress->setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    f.progress->Button1Click();
  });
  f.Continue();

  QCOMPARE(f.progress->State(), TProgressForm::RunState::Cancelled);
  QVERIFY(f.host.main.isVisible());
  QVERIFY(!f.progress->isMinimized());
}

void ProgressFormTest::realPostalData() {
  const std::filesystem::path real = RealDataFolder();
  if (real.empty()) QSKIP("real KEN_ALL.CSV not found (expected ../shared/data/ken_all.zip)");
  // Records written from a few lines of the real file, plus two that cannot match.
  const std::vector<std::string> postal = LoadTextFile(real / "data/KEN_ALL.CSV").lines;
  RunFixture f(real);
  f.host.map = {1, 0, 2, 3, 0, 0, 0};
  f.host.header = false;
  std::vector<std::string> verdicts;
  for (size_t i = 0; i < postal.size(); i += postal.size() / 7) {
    const std::vector<std::string> fields = SplitCommaText(postal[i]);
    const std::string& town = fields[8];
    const bool unspecified = town == S("以下に掲載がない場合");
    const std::string written = fields[6] + fields[7] + (unspecified ? S("一丁目") : town);
    f.host.lines.push_back(S("名前,") + fields[2] + "," + written);
    verdicts.push_back(unspecified ? S("一部を除きＯＫ！") : S("ＯＫ！"));
  }
  f.host.lines.push_back(S("名前,0000000,どこか"));
  verdicts.push_back(S("住所変換エラー！"));
  const std::vector<std::string> first = SplitCommaText(postal.front());
  f.host.lines.push_back(S("名前,") + first[2] + S(",架空県架空市"));
  verdicts.push_back(S("住所アンマッチ！"));
  f.Continue();

  QVERIFY2(f.sink.shown.empty(), U(f.sink.shown.empty() ? "" : f.sink.shown[0].text).c_str());
  const LineTable& table = f.results.ResultLines();
  QCOMPARE(table.size(), verdicts.size() + 1);
  for (size_t r = 0; r < verdicts.size(); ++r) {
    const std::vector<std::string> row = SplitCommaText(table[r + 1]);
    QCOMPARE(row.size(), size_t{9});
    QVERIFY2(row[8] == verdicts[r], (U(table[r + 1]) + " expected " + U(verdicts[r])).c_str());
    const QVariant colour =
        Ui(f.results).StringGrid1->model()->index(int(r), 0).data(Qt::ForegroundRole);
    QCOMPARE(colour.isValid(), verdicts[r] != S("ＯＫ！"));
  }
}

void ProgressFormTest::tolerantSettingAddsTheSuggestedCodesColumn() {
  RunFixture f;
  WriteBytes(f.dir / "data/settings.dat", "tolerant=on\r\n");
  f.UseSampleBook();
  f.Continue();
  QVERIFY(f.sink.shown.empty());
  const QAbstractItemModel* model = Ui(f.results).StringGrid1->model();
  QCOMPARE(model->columnCount(), ResultTableModel::kMostColumns);
  QCOMPARE(model->headerData(9, Qt::Horizontal).toString(), QString::fromUtf8("推定郵便番号"));
  QCOMPARE(model->index(0, 8).data().toString(), QString::fromUtf8("ＯＫ！"));
  QCOMPARE(model->index(0, 9).data().toString(), QStringLiteral(" "));  // empty for ＯＫ！
  // 一部を除きＯＫ！ on the code for the city's unlisted towns: that code is not suggested again.
  QCOMPARE(model->index(1, 9).data().toString(), QStringLiteral(" "));
  QCOMPARE(model->index(2, 9).data(Qt::ForegroundRole), QVariant(QColor(220, 20, 60)));

  // At the window's first size all ten columns are in view, the verdict and the suggestions at
  // their usual width, every title whole.
  const QTableView* grid = Ui(f.results).StringGrid1;
  const QHeaderView* titles = grid->horizontalHeader();
  QVERIFY(f.results.isVisible());
  QVERIFY2(titles->sectionViewportPosition(9) + titles->sectionSize(9) <= grid->viewport()->width(),
           qPrintable(QString::number(titles->sectionViewportPosition(9))));
  QCOMPARE(titles->sectionSize(8), 120);
  QCOMPARE(titles->sectionSize(9), 120);
  for (int c = 0; c < ResultTableModel::kMostColumns; ++c)
    QVERIFY(titles->sectionSize(c) >=
            titles->fontMetrics().horizontalAdvance(model->headerData(c, Qt::Horizontal).toString()));

  // Turned off again: the next run has the nine columns, at their usual widths.
  WriteBytes(f.dir / "data/settings.dat", "tolerant=off\r\n");
  f.Continue();
  QCOMPARE(model->columnCount(), ResultTableModel::kColumns);
  QCOMPARE(Text(f.results.ResultLines()), Text(RunFixture::SampleResults()));
  const int usual[] = {88, 88, 80, 120, 120, 120, 120, 120, 120};
  for (int c = 0; c < ResultTableModel::kColumns; ++c) QCOMPARE(titles->sectionSize(c), usual[c]);
}

QTEST_MAIN(ProgressFormTest)
#include "ProgressFormTest.moc"
