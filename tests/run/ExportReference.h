#pragma once

#include <string>
#include <vector>

#include "platform/LineTable.h"
#include "run/ResultRow.h"

namespace norven {

// The export file's lines of a result table, written the plain way for tests to compare with:
// the header, then every result row (table line 1 on) whose verdict the choice takes, quoted.
std::vector<std::string> BuildExportLines(const LineTable& resultTable, int choice,
                                          size_t columns = kResultColumns);

// The same lines as the export file's bytes: each line followed by CR LF.
std::string BuildExportText(const LineTable& resultTable, int choice,
                            size_t columns = kResultColumns);

}  // namespace norven
