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

  // The lines of about.dat as read at creation (empty when it could not be read).
  const std::vector<std::string>& AboutLines() const { return aboutLines_; }

  QFrame* Panel1;
  QLabel* ProgramIcon;
  QLabel* ProductName1;
  QLabel* ProductName2;
  QLabel* Version;
  QLabel* DataBase;
  QLabel* Copyright;
  QPushButton* OKButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ReadAboutFile(const std::filesystem::path& folder);

  std::vector<std::string> aboutLines_;
};

}  // namespace norven
