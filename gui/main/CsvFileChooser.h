#pragma once

#include <QString>

class QFileDialog;

namespace norven {

// Runs the browse dialog for an address book. The chosen path is kept whole (any length, in the
// file system's own encoding).
class CsvFileChooser {
 public:
  CsvFileChooser() = default;

  // Shows dialog modally, starting in the desktop folder with no file name. True when the
  // user confirmed a file (Path() then names it), false when the dialog was cancelled. The
  // process's current directory is the same afterwards.
  bool Choose(QFileDialog& dialog);

  const QString& Path() const { return path_; }

 private:
  QString path_;
};

}  // namespace norven
