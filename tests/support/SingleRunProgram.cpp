/*
 * Runs the engine one record at a time. Each check or lookup starts a new CheckRun and points the
 * one RecordChecker at it. The checker outlives the runs, so MatchAddress and the candidate
 * getters work on what an earlier lookup left there.
 */
#include "tests/support/SingleRunProgram.h"

#include "engine/TextNormalisation.h"
#include "engine/Verdict.h"
#include "platform/ExceptionReport.h"

namespace norven::test {

RecordChecker& SingleRunProgram::NewRun() {
  std::unique_ptr<CheckRun> run = StartRun();
  if (checker_)
    checker_->UseRun(*run);
  else
    checker_ = std::make_unique<RecordChecker>(*run);
  // Replaced last, so that the previous run outlives the checker's switch to the new one.
  run_ = std::move(run);
  return *checker_;
}

std::string SingleRunProgram::CheckRecord(OwnerHandle owner,
                                          const std::array<std::string, 5>& fields) {
  LetPendingEventsRun();
  std::exception_ptr failure;
  std::string outcome = NewRun().Check(fields, failure);
  // Check hands an exception back through failure instead of throwing it; the outcome is returned
  // either way.
  if (failure) ReportFailure(owner, failure);
  return outcome;
}

std::string SingleRunProgram::LookUpPostalCode(OwnerHandle owner, const std::string& code) {
  RecordChecker& checker = NewRun();
  try {
    checker.LookUp(code);
  } catch (const std::exception&) {
    ReportFailure(owner, std::current_exception());
    return ExceptionMarker();
  }
  return checker.CandidateCount() > 0 ? checker.Converted() : std::string();
}

int SingleRunProgram::MatchAddress(const std::string& text, int startLevel, int candidate) {
  std::string fullWidth;
  const bool pairs = AppendFullWidth(text, fullWidth);
  // A run is started only if there is no checker yet; otherwise the candidates of the last lookup
  // are matched against.
  if (!checker_) NewRun();
  return checker_->Match(fullWidth, pairs, startLevel, candidate);
}

int SingleRunProgram::CandidateCount() const { return checker_ ? checker_->CandidateCount() : 0; }
// Before the first run the getters return none_, a member, so the reference stays valid as long as
// the program object.
const std::vector<std::string>& SingleRunProgram::CandidatePrefectures() const {
  return checker_ ? checker_->Prefectures() : none_;
}
const std::vector<std::string>& SingleRunProgram::CandidateCities() const {
  return checker_ ? checker_->Cities() : none_;
}
const std::vector<std::string>& SingleRunProgram::CandidateTowns() const {
  return checker_ ? checker_->Towns() : none_;
}

}  // namespace norven::test
