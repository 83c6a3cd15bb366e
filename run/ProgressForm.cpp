// Placeholder: the run window work replaces this file.
#include "run/ProgressForm.h"

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "engine/CheckProgram.h"

namespace norven {

TProgressForm::TProgressForm(const std::filesystem::path& folder, MessageSink& sink, RunHost&,
                             TResultForm&, QWidget* parent)
    : QDialog(parent), program_(std::make_unique<CheckProgram>(folder, sink)) {
  setWindowTitle(QString::fromUtf8("処理中..."));
  // The widgets are given Qt parents, which delete them, so the raw pointers need no cleanup.
  GroupBox1 = new QGroupBox(this);
  Label1 = new QLabel(QStringLiteral("0%"), GroupBox1);
  ProgressBar1 = new QProgressBar(GroupBox1);
  Button1 = new QPushButton(this);
}
// Defined here, where CheckProgram is a complete type; the unique_ptr could not delete it from the
// header's forward declaration.
TProgressForm::~TProgressForm() = default;
CheckProgram& TProgressForm::Program() { return *program_; }
bool TProgressForm::TerminationRequested() const { return program_->TerminationRequested(); }
void TProgressForm::PrepareRun(int maximum) {
  Label1->setText(QStringLiteral("0%"));
  // A maximum of 0 makes the range empty, which QProgressBar shows as a busy indicator.
  ProgressBar1->setRange(0, maximum);
  ProgressBar1->setValue(0);
}
void TProgressForm::ResetRunState() { runState_ = 0; }

}  // namespace norven
