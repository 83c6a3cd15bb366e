#include "gui/main/CsvFileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>

#include "platform/ProgramPaths.h"

namespace norven {

bool CsvFileChooser::Choose(QFileDialog& dialog) {
  const QString currentDirectory = QDir::currentPath();

  dialog.setDirectory(QString::fromStdString(DesktopFolder().string()));
  dialog.selectFile(QString());
  if (dialog.nameFilters().isEmpty() ||
      (dialog.nameFilters().size() == 1 && dialog.nameFilters().front().isEmpty()))
    dialog.setNameFilter(QString::fromUtf8("すべてのファイル(*.*)"));
  if (dialog.windowTitle().isEmpty()) dialog.setWindowTitle(QString::fromUtf8("ファイルの参照"));

  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return false;
  path_ = files.front();
  QDir::setCurrent(currentDirectory);
  return true;
}

}  // namespace norven
