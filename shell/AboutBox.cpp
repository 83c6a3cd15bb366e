// Placeholder: the dialogs work replaces this file.
#include "shell/AboutBox.h"

namespace norven {
TAboutBox::TAboutBox(const std::filesystem::path&, MessageSink&, std::function<void()>,
                     QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("バージョン情報"));
}
TAboutBox::~TAboutBox() = default;
}  // namespace norven
