#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "run/ResultRow.h"

namespace norven {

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

// The export file's lines: the header, then every result row (table line 1 on) whose verdict the
// choice takes, quoted. Empty fields stay empty.
std::vector<std::string> BuildExportLines(const std::vector<std::string>& resultTable, int choice,
                                          size_t columns = kResultColumns);

// The same lines as the export file's bytes: each line followed by CR LF.
std::string BuildExportText(const std::vector<std::string>& resultTable, int choice,
                            size_t columns = kResultColumns);

// The same bytes handed to write in pieces of about pieceBytes (whole lines), so that a large
// export never needs its whole text in memory.
void WriteExportText(const std::vector<std::string>& resultTable, int choice, size_t pieceBytes,
                     const std::function<void(std::string_view)>& write,
                     size_t columns = kResultColumns);

// File name of the n-th export (UTF-8): n = 1 "ノルヴェンエクスポートファイル.csv", then
// "ノルヴェンエクスポートファイル(n).csv".
std::string ExportFileName(int n);

// Writes the lines (cp932, CR LF, no mark) to a new file in folder under the first free export
// name; never overwrites. A failed write removes its partial file. Returns the created path.
// Throws PlatformError.
std::filesystem::path WriteExportFile(const std::filesystem::path& folder,
                                      const std::vector<std::string>& lines);

}  // namespace norven
