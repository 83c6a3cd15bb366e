#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>

#include "platform/MessageSink.h"

namespace norven {

// The options dialog "オプション": chooses the match mode stored in data/setup.dat.
// closeRequest asks the main window to close (its quit question decides).
class TOptionForm : public QDialog {
  Q_OBJECT
 public:
  TOptionForm(const std::filesystem::path& folder, MessageSink& sink,
              std::function<void()> closeRequest, QWidget* parent = nullptr);
  ~TOptionForm() override;
  // details added by the dialogs work
};

}  // namespace norven
