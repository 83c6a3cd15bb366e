// Placeholder: the pipeline work replaces this file.
#include "run/DiagnosisRun.h"

namespace norven {
RunResult RunDiagnosis(CheckProgram&, OwnerHandle, const std::vector<std::string>&,
                       const ColumnMap&, bool, const RunCallbacks&) {
  return {};
}
}  // namespace norven
