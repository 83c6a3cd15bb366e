#pragma once

#include <QDialog>
#include <filesystem>
#include <memory>

#include "platform/MessageSink.h"

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace norven {

class CheckProgram;
class RunHost;
class TResultForm;

// The progress window "処理中...": owns the program's one CheckProgram (built when the window is
// created) and runs a diagnosis on its first activation after ResetRunState.
class TProgressForm : public QDialog {
  Q_OBJECT
 public:
  TProgressForm(const std::filesystem::path& folder, MessageSink& sink, RunHost& host,
                TResultForm& results, QWidget* parent = nullptr);
  ~TProgressForm() override;

  CheckProgram& Program();
  bool TerminationRequested() const;  // preparing the postal data failed

  // Continue1Execute: Label1 "0%", bar 0..maximum at 0.
  void PrepareRun(int maximum);
  void ResetRunState();
  int RunState() const { return runState_; }

  QLabel* Label1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* Button1 = nullptr;
  QGroupBox* GroupBox1 = nullptr;

 private:
  int runState_ = 0;
  std::unique_ptr<CheckProgram> program_;
  // implementation details added by the run window work
};

}  // namespace norven
