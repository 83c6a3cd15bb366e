#include "gui/main/CsvFileChooser.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QStringList>

#include "platform/PathText.h"
#include "platform/ProgramPaths.h"

namespace norven {

namespace {

// Return in the file name box can close the dialog while the name's completion list is open; the
// list would stay on screen over the main window and swallow the next click.
void CloseCompletionLists(QFileDialog& dialog) {
  for (const QCompleter* completer : dialog.findChildren<QCompleter*>())
    if (completer->popup() != nullptr) completer->popup()->hide();
}

}  // namespace

bool CsvFileChooser::Choose(QFileDialog& dialog) {
  const QString currentDirectory = QDir::currentPath();

  dialog.setDirectory(QString::fromStdString(Utf8FromPath(DesktopFolder())));
  dialog.selectFile(QString());
  if (dialog.nameFilters().isEmpty() ||
      (dialog.nameFilters().size() == 1 && dialog.nameFilters().front().isEmpty()))
    dialog.setNameFilter(QString::fromUtf8("すべてのファイル(*.*)"));
  if (dialog.windowTitle().isEmpty()) dialog.setWindowTitle(QString::fromUtf8("ファイルの参照"));

  const int result = dialog.exec();
  CloseCompletionLists(dialog);
  if (result != QDialog::Accepted) return false;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return false;
  // The system's own separators: backslashes on Windows, as its users write paths.
  path_ = QDir::toNativeSeparators(files.front());
  QDir::setCurrent(currentDirectory);
  return true;
}

}  // namespace norven
