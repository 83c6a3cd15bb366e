#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "platform/MessageSink.h"

namespace norven {

// The results window "処理結果": the last completed run's result table in a grid (a model over the
// result rows), the three help labels and the export group.
class TResultForm : public QWidget {
  Q_OBJECT
 public:
  explicit TResultForm(MessageSink& sink, QWidget* parent = nullptr);
  ~TResultForm() override;

  // Replaces the shown results by a result table (title placeholder first), as the run built it.
  void SetResultTable(std::vector<std::string> table);
  const std::vector<std::string>& ResultLines() const;

  // The sizing step for the current screen (also called by the run when the window is minimised).
  void FormShow();
  // details added by the run window work
};

}  // namespace norven
