// Placeholder: the dialogs work replaces this file.
#include "shell/OptionForm.h"

namespace norven {
TOptionForm::TOptionForm(const std::filesystem::path&, MessageSink&, std::function<void()>,
                         QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("オプション"));
}
TOptionForm::~TOptionForm() = default;
}  // namespace norven
