#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "addressbook/ColumnMap.h"

namespace norven {

class CommaFields;

// A chosen column number beyond the fields of a record line.
class RowFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Fields 1-7 of a result row and the five record fields the check takes, from one record line.
struct BuiltRow {
  std::string row;                          // seven fields (as RowForm says), each followed by ","
  std::array<std::string, 5> recordFields;  // postal code, address 1-4 (raw, "" when unchosen)
};

// Builds the row of one record line. fields is scratch space the caller reuses.
// Throws RowFormatError when a chosen column is beyond the line's fields.
BuiltRow BuildRow(std::string_view recordLine, const ColumnMap& map,
                  std::vector<std::string>& fields);

// How BuiltRow::row holds the seven fields: prepared for the result table (PrepareRowField), or
// already as the export line writes them (AppendExportField; a streamed run, which keeps no
// table, so that its export needs no second splitting of the row). ExportAsIs is Export for
// fields known to hold no comma and no quote (those of a plain line, CommaFields::SplitAtCommas),
// which the export writes as they are.
enum class RowForm { Result, Export, ExportAsIs };

// The same into out, reusing its buffers and splitting without copies (the run loop's form).
void BuildRow(std::string_view recordLine, const ColumnMap& map, CommaFields& fields,
              BuiltRow& out, RowForm form = RowForm::Result);

// The same from the record line's fields, split already.
void BuildRow(const CommaFields& fields, const ColumnMap& map, BuiltRow& out,
              RowForm form = RowForm::Result);

// Quotes a field so that comma-text splitting gives it back whole: a field holding any byte
// 0x01-0x20, a quote or a comma is enclosed in quotes with its quotes doubled.
std::string PrepareRowField(std::string_view field);

// Appends PrepareRowField(field) to out.
void AppendRowField(std::string& out, std::string_view field);

// Appends a field as the export file writes it: enclosed in quotes with its quotes doubled when it
// holds a comma or a quote, else as it is.
void AppendExportField(std::string& out, std::string_view field);

// Line 0 of every result table: ",,,,,,,," (nine empty fields).
const std::string& TitlePlaceholder();

// The titles of the nine result row fields (cp932): the grid's headings and the export header.
const std::array<std::string, 9>& ColumnTitles();

// How many fields a result row has: nine, and with the tolerant setting a tenth, the suggested
// postal codes (推定郵便番号, FormatSuggestedCodes) of every record that is not ＯＫ！.
constexpr size_t kResultColumns = 9;
constexpr size_t kTolerantResultColumns = 10;

// The verdict of a result row of a run with that many columns: its last field, or with the tenth
// column the one before it (the suggested codes hold no comma).
std::string_view RowVerdict(std::string_view row, size_t columns);

// The titles of the first columns fields (kResultColumns or kTolerantResultColumns).
std::vector<std::string> ResultColumnTitles(size_t columns);

// Progress after line i (0-based) of n: floor((i + 1) * 100 / n).
int ProgressPercent(long long i, long long n);

}  // namespace norven
