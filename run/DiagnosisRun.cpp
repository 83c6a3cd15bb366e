#include "run/DiagnosisRun.h"

#include <exception>

#include "engine/CheckProgram.h"
#include "platform/CommaFields.h"
#include "engine/Verdict.h"
#include "run/ResultRow.h"

namespace norven {
namespace {

RunResult Stopped(RunEnd end, size_t lineIndex) {
  RunResult result;
  result.end = end;
  result.lineIndex = lineIndex;
  return result;
}

}  // namespace

RunResult RunDiagnosis(CheckProgram& program, OwnerHandle owner,
                       const std::vector<std::string>& lines, const ColumnMap& map, bool headerLine,
                       const RunCallbacks& callbacks) {
  const size_t n = lines.size();
  const size_t start = headerLine ? 1 : 0;
  RunResult result;
  result.table.reserve(1 + (n > start ? n - start : 0));
  result.table.push_back(TitlePlaceholder());

  CommaFields fields;
  BuiltRow built;
  for (size_t i = start; i < n; ++i) {
    std::string outcome;
    try {
      BuildRow(lines[i], map, fields, built);
      outcome = program.CheckRecord(owner, built.recordFields);
    } catch (const std::exception&) {
      // A column beyond the line's fields, or anything the check lets through.
      return Stopped(RunEnd::FormatError, i);
    }
    if (outcome == ExceptionMarker()) return Stopped(RunEnd::ExceptionMarker, i);
    if (callbacks.keepGoing && !callbacks.keepGoing()) return Stopped(RunEnd::Cancelled, i);

    std::string& row = result.table.emplace_back();
    row.reserve(built.row.size() + outcome.size());
    row.append(built.row).append(outcome);
    if (callbacks.progress) callbacks.progress(i, n);
  }
  return result;
}

}  // namespace norven
