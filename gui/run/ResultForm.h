#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>
#include <string>
#include <vector>

#include "addressbook/BookText.h"
#include "platform/LineTable.h"
#include "platform/MessageSink.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;

namespace norven {

class ResultTableModel;

// The results window "処理結果": the last completed run's result table in a grid (a model over the
// result rows), the three help labels and the export group.
class TResultForm : public QWidget {
  Q_OBJECT
 public:
  explicit TResultForm(MessageSink& sink, QWidget* parent = nullptr);
  ~TResultForm() override;

  // Replaces the shown results by a result table (title placeholder first), as the run built it.
  // book: how the address book was decoded; the grid and the export show its text as read.
  // columns: ResultTableModel::kColumns, or kMostColumns for a run with the tolerant setting.
  void SetResultTable(LineTable table, BookText book = BookText(),
                      int columns = 9 /* ResultTableModel::kColumns */);
  const LineTable& ResultLines() const;
  // A one-line note above the grid after a run (cp932; RunAdviceNote), "" for none. It goes with
  // the next run's results.
  void ShowRunNote(const std::string& note);
  // Called when a run starts. A closed window's rows can no longer be seen (only a completed run
  // shows the window again, with its own rows): they are dropped, so that the run's table does
  // not have to fit beside them. An open window keeps showing its rows.
  void DropRowsIfClosed();
  ResultTableModel& Model() { return *model_; }

  // The sizing step for the current screen (also called by the run when the window is minimised).
  void FormShow();

  // Each window going from hidden to shown gets the sizing step first.
  void setVisible(bool visible) override;

  // Handlers, public so that the window's behaviour can be driven directly.
  // The three help labels (Label2, Label3, Label4).
  void HelpLabelClick(QObject* sender);
  void HelpLabelMouseMove(QObject* sender);
  void HelpLabelMouseLeave(QObject* sender);
  void ComboBox1Change(int index);
  void Button1Click();
  void Button2Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  // Controls, by the names the window's description uses (each is also its object name).
  QLabel* Label1 = nullptr;
  QTableView* StringGrid1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;

  QLabel* HelpLabel(QObject* sender) const;
  void ResetExportChoice();
  // Once the window's own frame is known after a showing placed with another frame (a window
  // shown for the first time has none yet; the one borrowed from another window may differ),
  // sizes the window again so that its outer rectangle is the placement's.
  void KeepPlacementWithOwnFrame();
  // Fits the ten columns of a tolerant run into the grid's width, so that 推定郵便番号 is in view:
  // the columns other than the verdict and the suggestions narrow to their content as far as
  // needed, then to their titles.
  void FitColumnsToGrid();

  MessageSink& sink_;
  ResultTableModel* model_ = nullptr;
  QLabel* runNote_ = nullptr;  // beside Label1, hidden when there is no note
  bool fitColumns_ = false;    // the tenth column came while the window was hidden
  // The last placement (FormShow) and the frame it was sized with, until the own frame is known.
  QRect placement_;
  QSize placedFrame_;
  bool placementPending_ = false;
};

}  // namespace norven
