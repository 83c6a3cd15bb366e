#pragma once

#include <QAbstractListModel>
#include <string>
#include <vector>

#include "addressbook/BookText.h"

namespace norven {

// The items of the seven column boxes, shared by all of them: "［未選択］" and, once listed, one
// column label per column of the first record line. Labels are made when a box asks for them, so
// a first line of a million fields costs no million widget items.
class ColumnLabelModel : public QAbstractListModel {
  Q_OBJECT
 public:
  // columns: the main window's list of first-line fields, book: how they were decoded; both
  // outlive the model.
  ColumnLabelModel(const std::vector<std::string>& columns, const BookText& book,
                   QObject* parent = nullptr);

  // Back to the single item "［未選択］".
  void Clear();
  // "［未選択］" followed by a label for every column, in the form the header option selects.
  void List(bool header);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  const std::vector<std::string>& columns_;
  const BookText& book_;
  std::size_t listed_ = 0;
  bool header_ = false;
};

}  // namespace norven
