#include "tests/run/ExportReference.h"

#include "platform/CommaFields.h"
#include "run/Export.h"

namespace norven {

std::vector<std::string> BuildExportLines(const LineTable& resultTable, int choice,
                                          size_t columns) {
  std::vector<std::string> lines = {ExportHeaderLine(columns)};
  CommaFields fields;
  std::string line;
  for (size_t r = 1; r < resultTable.size(); ++r) {
    line.clear();
    if (AppendExportLine(line, resultTable[r], choice, fields, columns)) lines.push_back(line);
  }
  return lines;
}

std::string BuildExportText(const LineTable& resultTable, int choice, size_t columns) {
  std::string text;
  for (const std::string& line : BuildExportLines(resultTable, choice, columns))
    text.append(line).append("\r\n");
  return text;
}

}  // namespace norven
