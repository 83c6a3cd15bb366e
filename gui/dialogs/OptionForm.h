#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/ExtraSettings.h"
#include "engine/MatchModeFile.h"
#include "platform/ExceptionReport.h"
#include "platform/MessageSink.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace norven {

// The options dialog "オプション": chooses the match mode stored in data/setup.dat and, below it,
// the settings of data/settings.dat (business codes, the tolerant match).
// closeRequest asks the main window to close (its quit question decides).
class TOptionForm : public QDialog {
  Q_OBJECT
 public:
  TOptionForm(const std::filesystem::path& folder, MessageSink& sink,
              std::function<void()> closeRequest, QWidget* parent = nullptr);
  ~TOptionForm() override;

  // Runs each time the dialog is shown: reads the settings file (creating or repairing it) and
  // selects the stored mode, and reads settings.dat (never writing it) for the check boxes;
  // "確定" stays disabled until the user changes something.
  void FormShow();
  // Any of the three mode buttons becoming selected: enables "確定" once the dialog is ready for
  // the user.
  void MatchModeClick();
  // A check box (business codes, tolerant match) changing: as MatchModeClick.
  void CheckBoxClick();
  // "確定": stores the selected mode (and settings.dat when a check box changed) and closes; a
  // failed save keeps the dialog open.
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
  QCheckBox* CheckBox1 = nullptr;  // business codes
  QCheckBox* CheckBox2 = nullptr;  // tolerant match
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;

  QRadioButton* RadioButtonOf(MatchMode mode) const;
  void Report(ReportTail tail);  // inside a catch block

  MessageSink& sink_;
  std::function<void()> closeRequest_;
  MatchModeFile matchModeFile_;
  ExtraSettingsFile settingsFile_;
  ExtraSettings settingsAsShown_;  // as read when shown
  bool ready_ = false;
};

}  // namespace norven
