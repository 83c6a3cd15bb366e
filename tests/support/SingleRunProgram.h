#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/CheckProgram.h"
#include "engine/CheckRun.h"
#include "engine/RecordChecker.h"

namespace norven::test {

// The engine with runs of one record each, as tests and benchmarks check single records and look
// at the candidates of a code: every call is a run of its own (the match setting and the settings
// read afresh) through the run API the record loop uses, after the pending events hook.
class SingleRunProgram : public CheckProgram {
 public:
  using CheckProgram::CheckProgram;

  // fields: postal code, address 1 to 4 (cp932). The outcome: converted address + "," + verdict,
  // "？,住所変換エラー！", or "例外発生！" after an exception report owned by owner.
  std::string CheckRecord(OwnerHandle owner, const std::array<std::string, 5>& fields);

  // The converted address of a normalised code, "" when the data has none, "例外発生！" after an
  // exception report. Sets the candidates.
  std::string LookUpPostalCode(OwnerHandle owner, const std::string& code);

  // The match level (0-4) that address text reaches against candidate i from startLevel (0-2).
  int MatchAddress(const std::string& text, int startLevel, int candidate);

  int CandidateCount() const;
  const std::vector<std::string>& CandidatePrefectures() const;
  const std::vector<std::string>& CandidateCities() const;
  const std::vector<std::string>& CandidateTowns() const;

 private:
  RecordChecker& NewRun();

  std::unique_ptr<CheckRun> run_;
  std::unique_ptr<RecordChecker> checker_;  // keeps the candidates from one run to the next
  const std::vector<std::string> none_{};
};

}  // namespace norven::test
