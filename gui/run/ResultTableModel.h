#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <array>
#include <string>
#include <vector>

#include "addressbook/BookText.h"
#include "platform/LineTable.h"

namespace norven {

// The results grid's model over a result table (line 0 the title placeholder, then one result row
// per record, cp932). Rows are split only when the view asks for them, so a table of a million
// rows costs no more than its lines. The titles are the horizontal header, centred; the records
// are the model's rows. A row whose verdict needs attention carries its colour in all its cells.
// A table of a run with the tolerant setting has a tenth column, 推定郵便番号.
class ResultTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kColumns = 9;       // a strict run's columns
  static constexpr int kMostColumns = 10;  // with 推定郵便番号
  static constexpr int kVerdictColumn = 8;

  explicit ResultTableModel(QObject* parent = nullptr);

  // The nine column titles (cp932): 氏名, 氏名（２）, ... 診断結果.
  static const std::array<std::string, kColumns>& ColumnTitles();
  // The text colour of a row with this verdict (cp932); invalid for the default colour.
  static QColor VerdictColour(const std::string& verdict);

  // Replaces the table; the model shows its records.
  // book: how the address book was decoded (the cells show its text as read).
  // columns: kColumns, or kMostColumns for a run with the tolerant setting.
  void SetTable(LineTable table, BookText book = BookText(), int columns = kColumns);
  int Columns() const { return columns_; }
  const LineTable& Table() const { return table_; }
  const BookText& Book() const { return book_; }
  // Empty rows shown while no table has been set yet.
  void SetBlankRows(int count);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  struct SplitRow {
    int row = -1;
    QStringList cells;  // what each of the nine cells shows
    QColor colour;
  };
  const SplitRow& Row(int row) const;

  LineTable table_;
  BookText book_;
  bool hasTable_ = false;
  int columns_ = kColumns;
  int blankRows_ = 0;
  mutable SplitRow paintedRow_;  // the painter asks for one row's cells in turn
};

}  // namespace norven
