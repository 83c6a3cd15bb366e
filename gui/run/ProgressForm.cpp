#include "gui/run/ProgressForm.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QWindowStateChangeEvent>

#include "gui/common/QtText.h"
#include "gui/common/UiFont.h"
#include "gui/run/ResultForm.h"
#include "gui/run/ResultTableModel.h"
#include "gui/run/RunHost.h"
#include "platform/ExceptionReport.h"
#include "platform/Sjis.h"
#include "platform/UsableCores.h"
#include "run/DiagnosisRun.h"
#include "run/DiagnosisSession.h"
#include "run/ResultRow.h"

namespace norven {

TProgressForm::TProgressForm(DiagnosisSession& session, MessageSink& sink, RunHost& host,
                             TResultForm& results, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      sink_(sink),
      host_(host),
      results_(results),
      jobs_(UsableCores()),
      session_(session) {
  setObjectName(QStringLiteral("ProgressForm"));
  setWindowTitle(FromUtf8("処理中..."));
  setFont(UiFont(12));
  setFixedSize(416, 108);

  GroupBox1 = new QGroupBox(FromUtf8("進捗状況"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  GroupBox1->setGeometry(8, 8, 400, 56);
  // The figure sits inside the group, under the caption's frame line and clear of the bar, wide
  // enough for "100%".
  constexpr int kFigureTop = 10;
  constexpr int kBarTop = 24;
  Label1 = new QLabel(QStringLiteral("0%"), GroupBox1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label1->setGeometry(352, kFigureTop, 40,
                      std::min(Label1->fontMetrics().height(), kBarTop - 1 - kFigureTop));
  ProgressBar1 = new QProgressBar(GroupBox1);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setGeometry(8, kBarTop, 384, 16);
  ProgressBar1->setTextVisible(false);
  Button1 = new QPushButton(FromUtf8("キャンセル"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(328, 80, 80, 20);
  Button1->setAutoDefault(false);
  connect(Button1, &QPushButton::clicked, this, &TProgressForm::Button1Click);

  session_.Engine().SetPendingEventsHook([this] { LetPendingEventsRun(); });
}

TProgressForm::~TProgressForm() { session_.Engine().SetPendingEventsHook({}); }

void TProgressForm::PrepareRun(int maximum) {
  Label1->setText(QStringLiteral("0%"));
  ProgressBar1->setRange(0, maximum);
  ProgressBar1->setValue(0);
}

void TProgressForm::ResetRunState() { runState_ = RunState::Ready; }

void TProgressForm::setVisible(bool visible) {
  // Centred on the screen rather than on the main window.
  if (visible && !isVisible()) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->geometry();
      move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
  }
  QDialog::setVisible(visible);
}

void TProgressForm::QueueActivation() {
  QMetaObject::invokeMethod(this, &TProgressForm::FormActivate, Qt::QueuedConnection);
}

void TProgressForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Queued, so that the run starts inside the modal loop that exec() enters after showing.
  if (!event->spontaneous()) QueueActivation();
}

void TProgressForm::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    QueueActivation();
  } else if (event->type() == QEvent::WindowStateChange) {
    // Minimising the progress window takes the main window out of the way; bringing it back
    // (the user restoring it, or the window closing) shows the main window again.
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    const bool wasMinimised = change->oldState().testFlag(Qt::WindowMinimized);
    const bool minimised = windowState().testFlag(Qt::WindowMinimized);
    if (QWidget* main = host_.MainWindow(); main != nullptr && wasMinimised != minimised)
      main->setVisible(!minimised);
  }
}

void TProgressForm::done(int result) {
  if (running_) return;
  // A window minimised during the run opens normal the next time.
  setWindowState(windowState() & ~Qt::WindowMinimized);
  QDialog::done(result);
}

void TProgressForm::Button1Click() { runState_ = RunState::Cancelled; }

void TProgressForm::FormActivate() {
  if (runState_ != RunState::Ready || !isVisible()) return;
  runState_ = RunState::Started;
  running_ = true;
  RunDiagnosis();
  running_ = false;
  reject();
}

void TProgressForm::LetPendingEventsRun() {
  if (sinceEvents_.isValid() && sinceEvents_.elapsed() < eventInterval_.count()) return;
  // Counted from the start of their turn, so that painting the window does not stretch the gaps.
  sinceEvents_.start();
  ShowBar();
  QCoreApplication::processEvents();
}

void TProgressForm::ShowBar() { ProgressBar1->setValue(barStart_ + checked_); }

void TProgressForm::ShowProgress(std::size_t line, std::size_t lines) {
  // The label changes at most a hundred times a run and the bar is set only when events get their
  // turn (and for the last record): updating either for every record of a large book would cost
  // more than checking it.
  ++checked_;
  const int percent = ProgressPercent(static_cast<long long>(line), static_cast<long long>(lines));
  if (percent != shownPercent_) {
    shownPercent_ = percent;
    Label1->setText(QString::number(percent) + QLatin1Char('%'));
  }
  if (line + 1 == lines) ShowBar();
  emit RecordChecked(static_cast<int>(line));
}

void TProgressForm::RunDiagnosis() {
  OwnerHandle owner = static_cast<QWidget*>(this);
  shownPercent_ = -1;
  barStart_ = ProgressBar1->value();
  checked_ = 0;
  sinceEvents_.invalidate();
  RunCallbacks callbacks;
  callbacks.keepGoing = [this] { return runState_ == RunState::Started; };
  callbacks.progress = [this](std::size_t line, std::size_t lines) { ShowProgress(line, lines); };

  // The settings beyond the match mode apply from this run on. A damaged settings.dat stops the
  // run with its message; the user can mend or delete the file and run again.
  try {
    session_.Apply(ReadRunSettings(session_.DataFolder()));
  } catch (...) {
    ReportCurrentException(sink_, owner, ReportTail::Abort);
    return;
  }

  RunEnd end = RunEnd::FormatError;
  LineTable table;
  RunAdvice advice = RunAdvice::None;
  try {
    results_.DropRowsIfClosed();
    RunResult result = session_.Run(owner, host_.GetRecordLines(), host_.GetBookText().Encoding(),
                                    host_.GetColumnMap(), host_.HeaderOptionTicked(), callbacks,
                                    jobs_);
    end = result.end;
    advice = session_.Advice(result);
    table = std::move(result.table);
  } catch (...) {
    // Whatever breaks inside the record loop counts as a malformed address book.
    end = RunEnd::FormatError;
  }
  ShowRunEnd(end, std::move(table), advice);
}

void TProgressForm::ShowRunEnd(RunEnd end, LineTable table, RunAdvice advice) {
  OwnerHandle owner = static_cast<QWidget*>(this);
  static const std::string errorCaption = Sjis("エラー");
  try {
    switch (end) {
      case RunEnd::Completed:
        results_.SetResultTable(std::move(table), host_.GetBookText(),
                                static_cast<int>(session_.Columns()));
        results_.ShowRunNote(RunAdviceNote(advice));
        if (QWidget* main = host_.MainWindow(); main != nullptr && main->isHidden()) main->show();
        if (results_.isMinimized()) results_.FormShow();
        results_.show();
        results_.raise();
        results_.activateWindow();
        break;
      case RunEnd::Cancelled:
        break;
      case RunEnd::ReadError:  // streamed runs only; a list is never read
      case RunEnd::FormatError:
        sink_.Show(owner, RunEndMessage(end), errorCaption, mb::kError);
        host_.ResetAddressBook();
        break;
      case RunEnd::ExceptionMarker:
        sink_.Show(owner, RunEndMessage(end), errorCaption, mb::kError);
        runState_ = RunState::Ready;
        host_.RequestClose();
        break;
    }
  } catch (...) {
    // Handing over the results or a message box failed: nothing more can be done for this run.
  }
}

}  // namespace norven
