// Placeholder: the run window work replaces this file.
#include "run/ResultForm.h"

namespace norven {
namespace {
std::vector<std::string> lines;
}
TResultForm::TResultForm(MessageSink&, QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QString::fromUtf8("処理結果"));
}
TResultForm::~TResultForm() = default;
void TResultForm::SetResultTable(std::vector<std::string> table) { lines = std::move(table); }
const std::vector<std::string>& TResultForm::ResultLines() const { return lines; }
void TResultForm::FormShow() {}
}  // namespace norven
