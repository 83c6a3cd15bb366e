#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/ExceptionReport.h"
#include "platform/MessageSink.h"
#include "engine/MatchModeFile.h"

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
  // Any radio button becoming selected: enables "確定" once the dialog is ready for the user.
  void RadioButton1Click();
  // "確定": stores the selected mode and closes; a failed save keeps the dialog open.
  void Button1Click();

  // The settings file's lines as last read or written here.
  const std::vector<std::string>& SettingsLines() const { return settings_.Lines(); }
  int Ready() const { return ready_; }

  QGroupBox* GroupBox1;
  QRadioButton* RadioButton1;
  QRadioButton* RadioButton2;
  QRadioButton* RadioButton3;
  QPushButton* Button1;
  QPushButton* Button2;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QRadioButton* RadioButtonOf(MatchMode mode) const;
  void Report(ReportTail tail);  // inside a catch block

  MessageSink& sink_;
  std::function<void()> closeRequest_;
  MatchModeFile settings_;
  int ready_ = 0;
};

}  // namespace norven
