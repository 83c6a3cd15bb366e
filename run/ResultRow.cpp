/*
 * Turns one split record line into the opening fields of a result row plus the raw fields the
 * check takes, and reads the verdict back out of a finished row. The BuildRow overloads differ in
 * who splits the line and where the result goes; they meet in BuildRowFrom, which picks the field
 * writer by RowForm and fetches each column through FieldAt. The titles and the placeholder row
 * are static strings built on first use.
 */
#include "run/ResultRow.h"

#include <algorithm>

#include "platform/CommaFields.h"
#include "platform/CommaText.h"
#include "platform/Sjis.h"
#include "platform/ByteScan.h"

namespace norven {
namespace {

bool NeedsRowQuotes(std::string_view field) {
  // A false from this scan settles the answer; a true does not, and the byte-by-byte test below
  // decides.
  if (!HasSplitSpecialByte(field, true)) return false;
  return std::any_of(field.begin(), field.end(),
                     [](char c) { return IsCommaTextBlank(c) || c == '"' || c == ','; });
}

// Field number column (1-based) of a split line; a number beyond the fields is a format error.
template <class Fields>
std::string_view FieldAt(const Fields& fields, int column) {
  // Testing for less than 1 before the cast keeps a negative number from wrapping to a huge index.
  // With 5 fields, columns 1 to 5 pass and 6 throws.
  if (column < 1 || static_cast<size_t>(column) > fields.size())
    throw RowFormatError("column " + std::to_string(column) + " beyond the " +
                         std::to_string(fields.size()) + " fields of the line");
  return fields[static_cast<size_t>(column) - 1];
}

void AppendAsIs(std::string& out, std::string_view field) { out.append(field); }

template <class Fields>
void BuildRowFrom(const Fields& fields, const ColumnMap& map, BuiltRow& out,
                  RowForm form = RowForm::Result) {
  // The row is started afresh because out is reused from record to record. If a column below
  // throws, out is left half built.
  out.row.clear();
  const auto append = form == RowForm::Result   ? AppendRowField
                      : form == RowForm::Export ? AppendExportField
                                                : AppendAsIs;
  // A 0 adds no text but still its comma, so later fields keep their positions: columns 2, 0, 1
  // over the fields a, b, c give "b,,a,".
  for (int column : map) {
    if (column != 0) append(out.row, FieldAt(fields, column));
    out.row += ',';
  }
  // The postal code column is always chosen; 0 there is a format error like any missing column.
  out.recordFields[0] = FieldAt(fields, map[kSlotPostal]);
  // Address 1 goes to index 1 and address 4 to index 4. An unchosen one is cleared, as out may
  // still hold the previous record's text.
  for (int k = kSlotAddress1; k <= kSlotAddress4; ++k) {
    std::string& field = out.recordFields[static_cast<size_t>(k - kSlotAddress1 + 1)];
    if (map[static_cast<size_t>(k)] == 0)
      field.clear();
    else
      field = FieldAt(fields, map[static_cast<size_t>(k)]);
  }
}

}  // namespace

void AppendRowField(std::string& out, std::string_view field) {
  if (!NeedsRowQuotes(field)) {
    out.append(field);
    return;
  }
  out += '"';
  // Each round copies up to and including the next quote and adds a second one. For a"b the first
  // round writes a"" and the second finds no more quotes, writes b and leaves.
  for (size_t i = 0; i < field.size();) {
    const size_t q = field.find('"', i);
    if (q == std::string_view::npos) {
      out.append(field.substr(i));
      break;
    }
    out.append(field.substr(i, q + 1 - i));
    out += '"';
    i = q + 1;
  }
  out += '"';
}

void AppendExportField(std::string& out, std::string_view field) {
  // A blank alone brings no quotes here, unlike in AppendRowField: a b stays as it is.
  if (!HasCommaOrQuote(field)) {
    out.append(field);
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string PrepareRowField(std::string_view field) {
  std::string out;
  out.reserve(field.size() + 2);
  AppendRowField(out, field);
  return out;
}

void BuildRow(std::string_view recordLine, const ColumnMap& map, CommaFields& fields,
              BuiltRow& out, RowForm form) {
  fields.Split(recordLine);
  BuildRowFrom(fields, map, out, form);
}

void BuildRow(const CommaFields& fields, const ColumnMap& map, BuiltRow& out, RowForm form) {
  BuildRowFrom(fields, map, out, form);
}

BuiltRow BuildRow(std::string_view recordLine, const ColumnMap& map,
                  std::vector<std::string>& fields) {
  SplitCommaText(recordLine, fields);
  BuiltRow out;
  BuildRowFrom(fields, map, out);
  return out;
}

const std::array<std::string, 9>& ColumnTitles() {
  // The fifth title ends in a half-width ")", as the export header has always been written.
  static const std::array<std::string, 9> titles = {
      Sjis("氏名"),       Sjis("氏名（２）"), Sjis("郵便番号"),
      Sjis("住所"),       Sjis("住所（２)"),  Sjis("住所（３）"),
      Sjis("住所（４）"), Sjis("変換後住所"), Sjis("診断結果")};
  return titles;
}

std::string_view RowVerdict(std::string_view row, size_t columns) {
  if (columns > kResultColumns) {
    // The extra last field is cut off first: "x,v,100" becomes "x,v", whose last field is v.
    const size_t last = row.rfind(',');
    row = row.substr(0, last == std::string_view::npos ? 0 : last);
  }
  // Without a comma rfind gives npos, and npos + 1 wraps to 0, so the whole row is returned.
  return row.substr(row.rfind(',') + 1);
}

std::vector<std::string> ResultColumnTitles(size_t columns) {
  std::vector<std::string> titles(ColumnTitles().begin(), ColumnTitles().end());
  if (columns > titles.size()) titles.push_back(Sjis("推定郵便番号"));
  return titles;
}

const std::string& TitlePlaceholder() {
  static const std::string placeholder = ",,,,,,,,";
  return placeholder;
}

int ProgressPercent(long long i, long long n) {
  if (n <= 0) return 0;
  // Multiplying before dividing keeps the fraction until the end: i = 1 of n = 3 gives 200 / 3 =
  // 66.
  return static_cast<int>((i + 1) * 100 / n);
}

}  // namespace norven
