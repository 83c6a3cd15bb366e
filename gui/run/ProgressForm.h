#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>

#include "platform/LineTable.h"
#include "platform/MessageSink.h"
#include "run/DiagnosisRun.h"
#include "run/RunAdvice.h"

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace norven {

class DiagnosisSession;
class RunHost;
class TResultForm;

// The progress window "処理中...": runs a diagnosis of the session on its first activation after
// ResetRunState, and lets window events run between records while it goes on.
class TProgressForm : public QDialog {
  Q_OBJECT
 public:
  TProgressForm(DiagnosisSession& session, MessageSink& sink, RunHost& host, TResultForm& results,
                QWidget* parent = nullptr);
  ~TProgressForm() override;

  // Continue1Execute: Label1 "0%", bar 0..maximum at 0.
  void PrepareRun(int maximum);
  void ResetRunState();
  enum class RunState {
    Ready,     // the next activation runs
    Started,   // running or finished
    Cancelled  // by the user
  };
  RunState State() const { return runState_; }

  // Starts the run unless one has started since ResetRunState. Called (queued) whenever the window
  // is shown or activated, so it always runs inside the modal loop.
  void FormActivate();
  void Button1Click();  // Cancel: the run stops before keeping the record being checked

  // How often pending window events get their turn between records (0: before every record).
  void SetEventInterval(std::chrono::milliseconds interval) { eventInterval_ = interval; }
  // How many threads check records (the cores the process may use unless told otherwise).
  void SetJobs(std::size_t jobs) { jobs_ = jobs; }

  // Stays open while a run is going on; the run ends the showing itself when it returns.
  void done(int result) override;
  // Centred on the screen each time it is shown.
  void setVisible(bool visible) override;

 signals:
  // After each record's row was kept and Label1 shows its progress figure; line is the 0-based
  // index of the record line.
  void RecordChecked(int line);

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Controls, by the names the window's description uses (each is also its object name).
  QLabel* Label1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* Button1 = nullptr;
  QGroupBox* GroupBox1 = nullptr;

  void RunDiagnosis();
  // What the end of a run shows: the results window (with the advice's note), or the run's message.
  void ShowRunEnd(RunEnd end, LineTable table, RunAdvice advice);
  void ShowProgress(std::size_t line, std::size_t lines);
  void ShowBar();
  void LetPendingEventsRun();
  void QueueActivation();

  MessageSink& sink_;
  RunHost& host_;
  TResultForm& results_;
  RunState runState_ = RunState::Ready;
  bool running_ = false;
  int shownPercent_ = -1;  // what Label1 shows
  int barStart_ = 0;       // the bar's position when the run started
  int checked_ = 0;        // records kept so far
  std::chrono::milliseconds eventInterval_{40};
  std::size_t jobs_;
  QElapsedTimer sinceEvents_;
  DiagnosisSession& session_;
};

}  // namespace norven
