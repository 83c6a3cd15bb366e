#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "addressbook/ColumnMap.h"
#include "platform/MessageSink.h"

namespace norven {

class CheckProgram;

enum class RunEnd { Completed, Cancelled, FormatError, ExceptionMarker };

struct RunResult {
  RunEnd end = RunEnd::Completed;
  std::vector<std::string> table;  // title placeholder + one result row per record (Completed)
  size_t lineIndex = 0;            // index into lines of the record that stopped the run
};

struct RunCallbacks {
  // After each record's check, before its row is kept: false cancels the run (row dropped).
  std::function<bool()> keepGoing;
  // After each kept row: the 0-based line index i and the number of lines n (progress figure).
  std::function<void(size_t i, size_t n)> progress;
};

// Checks every record line (the first one skipped when it is a header) with the engine and builds
// the result table. Shared by the progress window and the command-line tool.
RunResult RunDiagnosis(CheckProgram& program, OwnerHandle owner,
                       const std::vector<std::string>& lines, const ColumnMap& map,
                       bool headerLine, const RunCallbacks& callbacks = {});

}  // namespace norven
