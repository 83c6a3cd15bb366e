#pragma once

#include <string>
#include <vector>

#include "addressbook/BookText.h"
#include "addressbook/ColumnMap.h"
#include "platform/LineTable.h"

class QWidget;

namespace norven {

// What the progress window needs from the main window (which implements it).
class RunHost {
 public:
  virtual ~RunHost() = default;
  // fileLines, header included: read in place during a run (the main window keeps them unchanged
  // while the progress window is open).
  virtual const LineTable& GetRecordLines() const = 0;
  // How they were decoded, for the grid and the export (a cp932 book unless told otherwise).
  virtual BookText GetBookText() const { return BookText(); }
  virtual ColumnMap GetColumnMap() const = 0;
  virtual bool HeaderOptionTicked() const = 0;  // CheckBox1
  virtual void ResetAddressBook() = 0;          // after a format error: as the Reset command
  virtual void RequestClose() = 0;              // close request: the quit question decides
  virtual QWidget* MainWindow() = 0;            // shown / hidden by the minimise rule
};

}  // namespace norven
