/*
 * Builds and runs the window that lists a run's result rows in a grid, explains three of the
 * diagnosis messages and exports the rows to a file in the desktop folder. SetResultTable hands
 * the rows to model_, which the grid and the export both read, so they agree on rows and column
 * count. Showing goes through setVisible: FormShow places the window, the base class shows it, and
 * KeepPlacementWithOwnFrame corrects the size once the real frame is known. placementPending_ and
 * fitColumns_ carry such work over until the window is visible.
 */
#include "gui/run/ResultForm.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <vector>
#include <exception>

#include "gui/common/QtText.h"
#include "gui/common/UiFont.h"
#include "gui/run/ResultCellDelegate.h"
#include "gui/run/ResultTableModel.h"
#include "platform/Cp932.h"
#include "platform/ExceptionReport.h"
#include "platform/PathText.h"
#include "platform/ProgramPaths.h"
#include "platform/Sjis.h"
#include "run/Export.h"
#include "run/ExportWriter.h"
#include "gui/run/ResultWindowSizing.h"

namespace norven {

namespace {

constexpr int kClientWidth = 632;
constexpr int kClientHeight = 360;
constexpr int kBlankRowsBeforeFirstRun = 99;  // 100 grid rows, the title row included
// The tenth width matters only while the model has kMostColumns columns. The first nine add up to
// 976 pixels, all ten to 1096.
constexpr int kColumnWidths[ResultTableModel::kMostColumns] = {88,  88,  80,  120, 120,
                                                               120, 120, 120, 120, 120};
constexpr int kRowHeight = 16;

const QColor kNavy(0, 0, 128);
const QColor kBlue(0, 0, 255);

// The explanation behind each help label: heading, two line feeds, reason, line feed, advice; with
// the suggested codes' column in the grid, a line on what it holds and how far to trust it.
std::string HelpText(int label, bool suggestions) {
  // One row for each help label, in the order Label2, Label3, Label4. The label argument indexes
  // it unchecked, so it must be 0 to 2.
  static const char* const texts[3][3] = {{"「診断結果」の「住所変換エラー！」に関して",
                                           "チェックプログラムにより、郵便番号データに誤りがあると"
                                           "思われる場合に表示されるメッセージです。",
                                           "よって、このメッセージが表示された場合には、郵便番号デ"
                                           "ータを確認していただく必要があります。"},
                                          {"「診断結果」の「住所アンマッチ！」に関して",
                                           "チェックプログラムにより、郵便番号データおよび住所デー"
                                           "タのどちらか一方、または両方に誤りがある"
                                           "と思われる場合に表示されるメッセージです。",
                                           "よって、このメッセージが表示された場合には、郵便番号デ"
                                           "ータおよび住所データを確認していただく必"
                                           "要があります。"},
                                          {"「診断結果」の「一部を除きＯＫ！」に関して",
                                           "チェックプログラムにより、町域名の照合を除いては誤りが"
                                           "なかったと思われる場合に表示されるメッセ"
                                           "ージです。",
                                           "このメッセージが表示された場合には、念のため郵便番号デ"
                                           "ータおよび住所データの町域名部分を確認し"
                                           "ていただく事が望ましいでしょう。"}};
  const auto& t = texts[label];
  std::string text = std::string(t[0]) + "\n\n" + t[1] + "\n" + t[2];
  if (suggestions)
    text += "\n「推定郵便番号」には、書かれた住所から推定した郵便番号が表示されます（複数あるときは"
            "「／」で区切り、見つからないときは空欄）。郵便番号を直す前に、住所とあわせて確認して"
            "ください。";
  return Sjis(text);
}

// What the window frame adds to a window's size. A window's own frame is known only once it has
// been shown; before that, the frame of another shown window is the best guess, as the window
// manager decorates them alike.
QSize FrameSize(const QWidget& window) {
  // An outer size of 640 by 390 around a client area of 632 by 360, for example, gives a frame of
  // 8 by 30.
  const auto frameOf = [](const QWidget& w) { return w.frameGeometry().size() - w.size(); };
  // A frame is known when it adds something and takes nothing away.
  const auto known = [](QSize f) { return !f.isNull() && f.width() >= 0 && f.height() >= 0; };
  if (known(frameOf(window))) return frameOf(window);
  // Only visible windows of the plain window type are asked, since dialogs, popups and tool
  // windows may be framed differently or not at all.
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other != &window && other->isVisible() && other->windowType() == Qt::Window &&
        known(frameOf(*other)))
      return frameOf(*other);
  }
  // With no frame to go by, nothing is subtracted from the placement, and
  // KeepPlacementWithOwnFrame makes up for it once the window has its own.
  return {};
}

void SetTextColour(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

}  // namespace

TResultForm::TResultForm(MessageSink& sink, QWidget* parent)
    : QWidget(parent, Qt::Window), sink_(sink) {
  setObjectName(QStringLiteral("ResultForm"));
  setWindowTitle(FromUtf8("処理結果"));
  setFont(UiFont(12));
  // Qt holds back the resize event of a hidden widget until it is shown, so resizeEvent, which
  // uses the grid, the note and the buttons, does not run before they are created below. It also
  // gives the children without a position here their place.
  resize(kClientWidth, kClientHeight);

  Label1 = new QLabel(FromUtf8("結果表示："), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(8, 8, 54, 12);
  runNote_ = new QLabel(this);
  runNote_->setObjectName(QStringLiteral("RunNote"));
  runNote_->setTextFormat(Qt::PlainText);
  runNote_->hide();

  model_ = new ResultTableModel(this);
  model_->SetBlankRows(kBlankRowsBeforeFirstRun);
  StringGrid1 = new QTableView(this);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->setModel(model_);
  // The view does not take ownership of its delegate; making the grid its parent ties their
  // lifetimes together.
  StringGrid1->setItemDelegate(new ResultCellDelegate(StringGrid1));
  StringGrid1->setFont(UiFont(12));
  StringGrid1->setFrameStyle(QFrame::Box | QFrame::Plain);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
  StringGrid1->setShowGrid(true);
  StringGrid1->setWordWrap(false);
  StringGrid1->setCornerButtonEnabled(false);
  // Tab moves on to the export box and the buttons; the arrow keys move between cells.
  StringGrid1->setTabKeyNavigation(false);
  QHeaderView* rows = StringGrid1->verticalHeader();
  rows->hide();
  // Lowered before the row height is set, so that the header's own minimum cannot stand in the way
  // of rows of kRowHeight pixels.
  rows->setMinimumSectionSize(1);
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(kRowHeight);
  QHeaderView* titles = StringGrid1->horizontalHeader();
  titles->setSectionResizeMode(QHeaderView::Interactive);
  titles->setHighlightSections(false);
  titles->setSectionsClickable(false);
  titles->setDefaultAlignment(Qt::AlignCenter);
  titles->setMinimumSectionSize(1);
  // Sections exist only once the model is set, so this has to come after setModel. The tenth
  // column gets its width in SetResultTable, when it appears.
  for (int c = 0; c < ResultTableModel::kColumns; ++c) titles->resizeSection(c, kColumnWidths[c]);

  const char* const helpCaptions[3] = {"「診断結果」の「住所変換エラー！」に関して..",
                                       "「診断結果」の「住所アンマッチ！」に関して...",
                                       "「診断結果」の「一部を除きＯＫ！」に関して..."};
  const int helpWidths[3] = {224, 221, 220};
  // Pointers to the members, so that the loop can fill Label2 to Label4. Their order must match
  // the captions here and the texts in HelpText.
  QLabel** helpLabels[3] = {&Label2, &Label3, &Label4};
  const char* const helpNames[3] = {"Label2", "Label3", "Label4"};
  QFont helpFont = UiFont(12);
  helpFont.setUnderline(true);
  for (int i = 0; i < 3; ++i) {
    QLabel* label = new QLabel(FromUtf8(helpCaptions[i]), this);
    label->setObjectName(QString::fromLatin1(helpNames[i]));
    label->setFont(helpFont);
    // At least 12 pixels high, and more where the font needs it, so that the underline is not cut
    // off.
    label->resize(helpWidths[i], std::max(12, label->fontMetrics().height()));
    label->setCursor(Qt::PointingHandCursor);
    label->setToolTip(FromUtf8("クリックしてください！"));
    // Tracking delivers mouse moves without a pressed button, and the filter brings the label's
    // events to eventFilter, as a QLabel has no clicked signal for plain text.
    label->setMouseTracking(true);
    label->installEventFilter(this);
    SetTextColour(label, kNavy);
    *helpLabels[i] = label;
  }

  GroupBox1 = new QGroupBox(FromUtf8("「結果表示」の内容をエクスポート"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  GroupBox1->resize(264, 60);
  ComboBox1 = new QComboBox(GroupBox1);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setGeometry(8, 24, 160, 20);
  // The item order matters: the current index is passed as it is to WriteExportRows, and index 0
  // stands for no choice, which keeps the export button disabled.
  for (const std::string& item : ExportChoiceItems()) ComboBox1->addItem(FromCp932(item));
  ComboBox1->setCurrentIndex(0);
  Button1 = new QPushButton(FromUtf8("実行"), GroupBox1);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(176, 24, 80, 20);
  Button1->setEnabled(false);
  Button2 = new QPushButton(FromUtf8("閉じる"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->resize(82, 20);

  // Only a choice the user makes enables the export button.
  connect(ComboBox1, &QComboBox::activated, this, &TResultForm::ComboBox1Change);
  connect(Button1, &QPushButton::clicked, this, &TResultForm::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TResultForm::Button2Click);
}

TResultForm::~TResultForm() = default;

void TResultForm::SetResultTable(LineTable table, BookText book, int columns) {
  // Read before the model changes, to tell a growing table from a shrinking one. From 9 to 10
  // columns only section 9 is resized and a fit is asked for; from 10 to 9 sections 0 to 8 return
  // to their usual widths; with an equal count neither loop does anything.
  const int before = model_->Columns();
  model_->SetTable(std::move(table), std::move(book), columns);
  // The tenth column appears with its own width, and the columns make room for it; when it goes,
  // they get their usual widths back. Otherwise the columns keep what the user made of them.
  QHeaderView* titles = StringGrid1->horizontalHeader();
  if (model_->Columns() < before)
    for (int c = 0; c < model_->Columns(); ++c) titles->resizeSection(c, kColumnWidths[c]);
  for (int c = before; c < model_->Columns(); ++c) titles->resizeSection(c, kColumnWidths[c]);
  if (model_->Columns() > before) {
    // A hidden window does not have its final grid width yet, so the flag stays set and setVisible
    // does the fitting.
    fitColumns_ = true;
    if (isVisible()) FitColumnsToGrid();
  }
}

// Works in two passes. The first starts from the usual widths and offers the content width as the
// smaller size; the second starts from the first one's result and offers the title width. The
// verdict column and the one after it are marked as not shrinkable in both.
void TResultForm::FitColumnsToGrid() {
  fitColumns_ = false;
  constexpr int kPadding = 8;           // the cell's text inset and grid line, with some air
  constexpr int kRowsMeasured = 1000;   // the content of the first rows stands for the rest
  constexpr int kVerdictColumn = 8;
  const int columns = model_->Columns();
  const int rows = std::min(model_->rowCount(), kRowsMeasured);
  const QFontMetrics cells(StringGrid1->font());
  const QFontMetrics titleFont = StringGrid1->horizontalHeader()->fontMetrics();
  std::vector<ColumnWish> byContent, byTitle;
  for (int c = 0; c < columns; ++c) {
    const int usual = kColumnWidths[c];
    // A title wider than the usual width is capped there, so the smaller size never exceeds the
    // usual one. A title of 60 pixels in a column of 120 gives 68.
    const int title = std::min(
        usual, titleFont.horizontalAdvance(model_->headerData(c, Qt::Horizontal).toString()) +
                   kPadding);
    // Measuring starts at the title width and stops as soon as the usual width is reached, because
    // more could not change the result. With a title of 68 and a widest text of 90, content
    // becomes 98 and the first pass may narrow the column from 120 to 98.
    int content = title;
    for (int r = 0; r < rows && content < usual; ++r)
      content = std::max(content, cells.horizontalAdvance(model_->index(r, c).data().toString()) +
                                      kPadding);
    const bool shrinkable = c < kVerdictColumn;
    byContent.push_back({usual, std::min(content, usual), shrinkable});
    byTitle.push_back({0, title, shrinkable});
  }
  // Space for a vertical scroll bar is set aside whether or not one is showing, so that its
  // appearance does not cover the last column.
  const int room = StringGrid1->width() - 2 * StringGrid1->frameWidth() -
                   StringGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                     StringGrid1);
  std::vector<int> widths = FitColumnWidths(byContent, room);
  for (int c = 0; c < columns; ++c) byTitle[c].wanted = widths[c];
  widths = FitColumnWidths(byTitle, room);
  QHeaderView* titles = StringGrid1->horizontalHeader();
  for (int c = 0; c < columns; ++c) titles->resizeSection(c, widths[c]);
}

const LineTable& TResultForm::ResultLines() const { return model_->Table(); }

void TResultForm::ShowRunNote(const std::string& note) {
  runNote_->setText(FromCp932(note));
  runNote_->setToolTip(runNote_->text());  // whole, where the window is too narrow for it
  runNote_->setVisible(!note.empty());
}

// A minimised window is not hidden and keeps its rows. The column count is passed on unchanged, so
// the column widths still fit the model. Afterwards the grid has no rows at all; the blank ones
// belong to the time before the first table.
void TResultForm::DropRowsIfClosed() {
  if (isHidden() && !model_->Table().empty()) model_->SetTable({}, BookText(), model_->Columns());
}

void TResultForm::setVisible(bool visible) {
  // Taken before the base class call, which changes isVisible. Showing a window that is already
  // visible must not place it again, or it would lose the position and size the user gave it.
  const bool showing = visible && !isVisible();
  if (showing) FormShow();
  QWidget::setVisible(visible);
  if (showing) KeepPlacementWithOwnFrame();
  // Comes last because the fit needs the width the grid has in the placed and shown window.
  if (visible && fitColumns_) FitColumnsToGrid();
}

void TResultForm::FormShow() {
  const QScreen* screen = this->screen();
  // Without any screen the window simply keeps the geometry it has.
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QSize size = screen->geometry().size();
  const ResultWindowPlacement p = PlaceResultWindow(size.width(), size.height());
  // The placement is the outer rectangle.
  const QSize frame = FrameSize(*this);
  move(p.left, p.top);
  // resize sets the client area, so the frame comes off the outer size: a placement of 800 by 600
  // with a frame of 8 by 30 gives 792 by 570.
  resize(p.width - frame.width(), p.height - frame.height());
  placement_ = QRect(p.left, p.top, p.width, p.height);
  placedFrame_ = frame;
  // A maximised window gets its size from the window manager, so there is nothing to correct
  // later.
  placementPending_ = !p.maximise;
  if (p.maximise) setWindowState(Qt::WindowMaximized);
}

// Called after showing and on each move and resize, since the frame may become known at any of
// these moments. It returns early until then and acts once per placement.
void TResultForm::KeepPlacementWithOwnFrame() {
  if (!placementPending_ || !isVisible() || isMaximized()) return;
  const QSize own = frameGeometry().size() - size();
  if (own.isNull() || own.width() < 0 || own.height() < 0) return;  // not known yet
  // Cleared before resize, which leads back here through resizeEvent. It also keeps later resizing
  // by the user from being undone.
  placementPending_ = false;
  // If the size was set with a borrowed frame of 8 by 30 and the own one is 10 by 32, an outer 800
  // by 600 now needs a client area of 790 by 568.
  if (own != placedFrame_)
    resize(placement_.width() - own.width(), placement_.height() - own.height());
}

void TResultForm::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  KeepPlacementWithOwnFrame();  // a window manager tells the frame by moving the window into it
}

void TResultForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  KeepPlacementWithOwnFrame();
  // Everything below the grid keeps its distance from the bottom (and the export group and the
  // close button from the right); the grid takes the rest.
  const int w = width();
  const int h = height();
  // The grid starts at 24 and ends 84 pixels above the bottom: a height of 360 gives it 252. The
  // limits at 0 keep a very small window from asking for negative sizes.
  StringGrid1->setGeometry(8, 24, std::max(0, w - 16), std::max(0, h - 108));
  runNote_->setGeometry(70, 8, std::max(0, w - 78), std::max(12, runNote_->fontMetrics().height()));
  Label2->move(24, h - 64);
  Label3->move(24, h - 44);
  Label4->move(24, h - 24);
  // The group is 264 wide and so ends 106 pixels from the right edge, 16 before the close button.
  // A change of either width has to be matched here.
  GroupBox1->move(w - 370, h - 68);
  Button2->move(w - 90, h - 44);
}

// Anything other than Label2 or Label3 counts as Label4, so callers must pass one of the three;
// eventFilter checks this first.
QLabel* TResultForm::HelpLabel(QObject* sender) const {
  if (sender == Label2) return Label2;
  if (sender == Label3) return Label3;
  return Label4;
}

bool TResultForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched != Label2 && watched != Label3 && watched != Label4)
    return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
      HelpLabelMouseMove(watched);
      break;
    case QEvent::Leave:
      HelpLabelMouseLeave(watched);
      break;
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // While a button is held, the label still gets the release when the pointer has left it.
      // Checking the position lets the user call off a click by dragging away.
      if (mouse->button() == Qt::LeftButton &&
          static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint()))
        HelpLabelClick(watched);
      // Releases of other buttons end here too; the label's own handling does not see them.
      return true;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void TResultForm::HelpLabelMouseMove(QObject* sender) { SetTextColour(HelpLabel(sender), kBlue); }

void TResultForm::HelpLabelMouseLeave(QObject* sender) { SetTextColour(HelpLabel(sender), kNavy); }

// Called from Qt's event handling, which exceptions must not pass through, so whatever is thrown
// is reported here. The extra paragraph on suggested codes appears only while the grid has more
// than kColumns columns.
void TResultForm::HelpLabelClick(QObject* sender) {
  try {
    const QLabel* label = HelpLabel(sender);
    const int which = label == Label2 ? 0 : label == Label3 ? 1 : 2;
    static const std::string caption = Sjis("情報");
    const bool suggestions = model_->Columns() > ResultTableModel::kColumns;
    sink_.Show(static_cast<QWidget*>(this), HelpText(which, suggestions), caption,
               mb::kInformation);
  } catch (...) {
    ReportCurrentException(sink_, static_cast<QWidget*>(this), ReportTail::Abort);
  }
}

void TResultForm::ComboBox1Change(int index) { Button1->setEnabled(index != 0); }

// Setting the index from code does not emit activated, so ComboBox1Change does not run and the
// button has to be disabled here as well.
void TResultForm::ResetExportChoice() {
  ComboBox1->setCurrentIndex(0);
  Button1->setEnabled(false);
}

// Everything that can fail in the export is inside the try block, and the success message comes
// after it. A message that cannot be shown is therefore not taken for a failed export.
void TResultForm::Button1Click() {
  OwnerHandle owner = static_cast<QWidget*>(this);
  // A message box that cannot be shown leaves nothing to report to.
  auto tell = [&](const std::string& text, const std::string& caption, unsigned flags) {
    try {
      sink_.Show(owner, text, caption, flags);
    } catch (...) {
    }
  };
  std::string created;
  try {
    const std::unique_ptr<ExportFile> file = ExportFile::OpenInFolder(DesktopFolder());
    ExportForm form;
    form.columns = static_cast<size_t>(model_->Columns());
    ExportWriter writer(*file, model_->Book(), form);
    // The choice is read here, before ResetExportChoice sets it back to 0. The reset waits for
    // Finish, so a failure up to that point leaves both the choice and the button as they were.
    WriteExportRows(ResultLines(), ComboBox1->currentIndex(), writer);
    writer.Finish();
    ResetExportChoice();
    created = Utf8ToCp932(Utf8FromPath(file->Path().filename()));
  } catch (...) {
    // An export file that is not finished is removed; the choice stays so the user can retry.
    static const std::string text =
        Sjis("作成しようとしたファイルのエクスポートエラーが発生しました！");
    static const std::string caption = Sjis("エラー");
    tell(text, caption, mb::kError);
    return;
  }
  static const std::string before = Sjis("デスクトップ上に、「");
  static const std::string after = Sjis("」を作成しました！");
  static const std::string caption = Sjis("情報");
  tell(before + created + after, caption, mb::kInformation);
}

// Moves the focus back to the grid and clears the export choice, so the next showing starts from
// there. The rows stay in the model until a new table comes or DropRowsIfClosed removes them.
void TResultForm::Button2Click() {
  StringGrid1->setFocus();
  ResetExportChoice();
  close();
}

}  // namespace norven
