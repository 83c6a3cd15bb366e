#include "gui/run/ResultTableModel.h"

#include <QColor>

#include "engine/Verdict.h"
#include "platform/CommaText.h"
#include "platform/Cp932.h"
#include "platform/Sjis.h"
#include "run/ResultRow.h"
#include "gui/common/QtText.h"

namespace norven {

ResultTableModel::ResultTableModel(QObject* parent) : QAbstractTableModel(parent) {}

const std::array<std::string, ResultTableModel::kColumns>& ResultTableModel::ColumnTitles() {
  return norven::ColumnTitles();
}

// An invalid colour means the row has none of its own; data then returns nothing for the role and
// the delegate uses the view's text colour.
QColor ResultTableModel::VerdictColour(const std::string& verdict) {
  static const QColor crimson(220, 20, 60);
  static const QColor grey(128, 128, 128);
  if (verdict == VerdictText(Verdict::ConversionError) ||
      verdict == VerdictText(Verdict::Unmatched))
    return crimson;
  if (verdict == VerdictText(Verdict::PartlyOk)) return grey;
  return {};
}

void ResultTableModel::SetTable(LineTable table, BookText book, int columns) {
  beginResetModel();
  table_ = std::move(table);
  // Any count other than kMostColumns is taken as kColumns.
  columns_ = columns == kMostColumns ? kMostColumns : kColumns;
  book_ = std::move(book);
  hasTable_ = true;
  // The kept row is recognised by its number alone, so without this the grid could show a row of
  // the previous table.
  paintedRow_ = SplitRow();
  endResetModel();
}

void ResultTableModel::SetBlankRows(int count) {
  beginResetModel();
  blankRows_ = count;
  endResetModel();
}

int ResultTableModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  if (!hasTable_) return blankRows_;
  // The title line does not count: 101 lines give 100 rows, and a title alone gives none.
  return table_.empty() ? 0 : static_cast<int>(table_.size() - 1);
}

int ResultTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_;
}

// The result refers to the single kept row and is overwritten when another row is asked for. With
// a table set, row must be below rowCount, which data checks beforehand.
const ResultTableModel::SplitRow& ResultTableModel::Row(int row) const {
  if (paintedRow_.row == row) return paintedRow_;
  paintedRow_.row = row;
  paintedRow_.cells.clear();
  paintedRow_.colour = QColor();
  if (!hasTable_) return paintedRow_;
  const std::vector<std::string> fields = SplitCommaText(table_[static_cast<size_t>(row) + 1]);
  // A field that is there but empty shows as one space, as the grid always held it; the result
  // rows themselves keep it empty.
  for (size_t i = 0; i < fields.size() && i < static_cast<size_t>(columns_); ++i)
    paintedRow_.cells.append(fields[i].empty() ? QStringLiteral(" ") : FromBookText(book_, fields[i]));
  if (fields.size() > kVerdictColumn) paintedRow_.colour = VerdictColour(fields[kVerdictColumn]);
  return paintedRow_;
}

QVariant ResultTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columns_) return {};
  switch (role) {
    case Qt::DisplayRole: {
      const SplitRow& row = Row(index.row());
      // A line with fewer fields than columns leaves its remaining cells empty.
      return index.column() < row.cells.size() ? row.cells[index.column()] : QString();
    }
    case Qt::ForegroundRole: {
      const SplitRow& row = Row(index.row());
      return row.colour.isValid() ? QVariant(row.colour) : QVariant();
    }
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
      return {};
  }
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columns_) return {};
  if (role == Qt::DisplayRole)
    return FromCp932(ResultColumnTitles(static_cast<size_t>(columns_))[static_cast<size_t>(section)]);
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
  return {};
}

Qt::ItemFlags ResultTableModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace norven
