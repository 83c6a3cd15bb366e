#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>

#include "platform/MessageSink.h"

namespace norven {

// The About box "バージョン情報"; reads help/about.dat once, when it is created. A failure shows the
// exception report (no owner, always on top) and then calls closeRequest.
class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  TAboutBox(const std::filesystem::path& folder, MessageSink& sink,
            std::function<void()> closeRequest, QWidget* parent = nullptr);
  ~TAboutBox() override;
  // details added by the dialogs work
};

}  // namespace norven
