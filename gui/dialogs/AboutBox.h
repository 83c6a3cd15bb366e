#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/MessageSink.h"

class QFrame;
class QLabel;
class QPushButton;

namespace norven {

// The About box "バージョン情報"; reads help/about.dat once, when it is created. A failure shows
// the exception report (no owner, always on top) and then calls closeRequest.
class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  TAboutBox(const std::filesystem::path& folder, MessageSink& sink,
            std::function<void()> closeRequest, QWidget* parent = nullptr);
  ~TAboutBox() override;

  // "閉じる".
  void OKButtonClick() { accept(); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Controls, by the names the window's description uses (each is also its object name).
  QFrame* Panel1 = nullptr;
  QLabel* ProgramIcon = nullptr;
  QLabel* ProductName1 = nullptr;
  QLabel* ProductName2 = nullptr;
  QLabel* Version = nullptr;
  QLabel* DataBase = nullptr;
  QLabel* Copyright = nullptr;
  QPushButton* OKButton = nullptr;

  void ReadAboutFile(const std::filesystem::path& folder);

  std::vector<std::string> aboutLines_;
};

}  // namespace norven
