#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "addressbook/BookText.h"
#include "platform/LineTable.h"
#include "run/ResultRow.h"

namespace norven {

class CommaFields;

// How the export's bytes are written. Export text is cp932 (as the result rows); a book read as
// UTF-8 has its export in UTF-8 with a byte-order mark (Excel then reads it as UTF-8), so that no
// character of the book is lost; every other book's export is cp932, which every tool of our users
// reads.
enum class ExportEncoding { Cp932, Utf8, Utf8WithMark };

ExportEncoding ExportEncodingFor(const BookText& book);

// The export's title line: written first (as in the export file), left out, or written alone (so
// that pieces of a book checked apart give, concatenated, exactly the output of one run).
enum class TitleLine { Include, Omit, Only };

// The bytes a file in that encoding starts with: the UTF-8 byte-order mark, or nothing.
std::string_view ExportMark(ExportEncoding encoding);

// Export text (cp932, whole lines) as the file's bytes. book's own characters are written as read
// in UTF-8, and as "?" in cp932.
std::string EncodeExportText(std::string_view cp932, ExportEncoding encoding, const BookText& book);

// Export choices 0-7 of the results window ("［未選択］", "１．すべて", ...), cp932.
const std::vector<std::string>& ExportChoiceItems();

// Whether a verdict (cp932) is exported under a choice (1-7; any other number acts as 7).
bool ExportChoiceTakes(int choice, const std::string& verdict);

// columns: how many fields of each result row are exported, kResultColumns (nine) or, for a run
// with the tolerant setting, kTolerantResultColumns (the tenth, 推定郵便番号, too).

// The header line: the column titles joined by ",".
std::string ExportHeaderLine(size_t columns = kResultColumns);

// Re-quotes one result row for the export file: its first columns fields, a field holding a comma
// or a quote enclosed in quotes with its quotes doubled.
std::string QuoteExportLine(std::string_view row, size_t columns = kResultColumns);

// Appends the export line of one result row to out (quoted as QuoteExportLine does, no line
// break) when the choice takes its verdict; returns whether it did. fields is scratch space.
bool AppendExportLine(std::string& out, std::string_view row, int choice, CommaFields& fields,
                      size_t columns = kResultColumns);

// The same for a record whose row was built with RowForm::Export: exportFront is its seven fields
// in their export form, each followed by ",", outcome the check's outcome (the rest of its row).
// columns is kResultColumns or kTolerantResultColumns. Gives the line AppendExportLine gives for
// the row built with RowForm::Result followed by outcome, without splitting the row again.
bool AppendRecordExportLine(std::string& out, std::string_view exportFront,
                            std::string_view outcome, int choice, CommaFields& fields,
                            size_t columns = kResultColumns);

// File name of the n-th export (UTF-8): n = 1 "ノルヴェンエクスポートファイル.csv", then
// "ノルヴェンエクスポートファイル(n).csv".
std::string ExportFileName(int n);

}  // namespace norven
