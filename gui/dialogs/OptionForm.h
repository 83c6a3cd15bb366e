#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/MatchModeFile.h"
#include "platform/ExceptionReport.h"
#include "platform/MessageSink.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace norven {

// The options dialog "オプション": chooses the match mode stored in data/setup.dat.
// closeRequest asks the main window to close (its quit question decides).
class TOptionForm : public QDialog {
  Q_OBJECT
 public:
  TOptionForm(const std::filesystem::path& folder, MessageSink& sink,
              std::function<void()> closeRequest, QWidget* parent = nullptr);
  ~TOptionForm() override;

  // Runs each time the dialog is shown: reads the settings file (creating or repairing it) and
  // selects the stored mode; "確定" stays disabled until the user picks another one.
  void FormShow();
  // Any of the three mode buttons becoming selected: enables "確定" once the dialog is ready for
  // the user.
  void MatchModeClick();
  // "確定": stores the selected mode and closes; a failed save keeps the dialog open.
  void Button1Click();

  bool Ready() const { return ready_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Controls, by the names the window's description uses (each is also its object name).
  QGroupBox* GroupBox1 = nullptr;
  QRadioButton* RadioButton1 = nullptr;
  QRadioButton* RadioButton2 = nullptr;
  QRadioButton* RadioButton3 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;

  QRadioButton* RadioButtonOf(MatchMode mode) const;
  void Report(ReportTail tail);  // inside a catch block

  MessageSink& sink_;
  std::function<void()> closeRequest_;
  MatchModeFile settings_;
  bool ready_ = false;
};

}  // namespace norven
