/*
 * Serves the column boxes' rows on demand: row 0 is the fixed unselected item, and row n is built
 * from the nth first-line field whenever a view asks. List() and Clear() only change the row
 * count, inside a model reset so that attached boxes refetch their rows.
 */
#include "gui/main/ColumnLabelModel.h"

#include <limits>

#include "addressbook/ColumnLabel.h"
#include "platform/Cp932.h"
#include "gui/common/QtText.h"

namespace norven {

ColumnLabelModel::ColumnLabelModel(const std::vector<std::string>& columns, const BookText& book,
                                   QObject* parent)
    : QAbstractListModel(parent), columns_(columns), book_(book) {}

void ColumnLabelModel::Clear() {
  if (listed_ == 0) return;
  beginResetModel();
  listed_ = 0;
  endResetModel();
}

void ColumnLabelModel::List(bool header) {
  beginResetModel();
  header_ = header;
  // A list view counts rows in int.
  listed_ = std::min<std::size_t>(columns_.size(), std::numeric_limits<int>::max() - 1);
  endResetModel();
}

int ColumnLabelModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(listed_) + 1;
}

QVariant ColumnLabelModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  const int row = index.row();
  if (row == 0) return QString::fromUtf8("［未選択］");
  // Row 3 reads columns_[2]. The second bound covers columns_ having become shorter since List()
  // took its count.
  if (row < 0 || static_cast<std::size_t>(row) > listed_ ||
      static_cast<std::size_t>(row) > columns_.size())
    return {};
  return FromBookText(book_,
                      MakeColumnLabel(row, columns_[static_cast<std::size_t>(row) - 1], header_));
}

}  // namespace norven
