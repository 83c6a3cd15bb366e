#pragma once

#include <string>

#include "run/DiagnosisRun.h"

namespace norven {

// A hint after a completed run whose records mostly fail for one reason that a setting takes
// away, so that a user whose list is written that way learns of the setting instead of
// correcting thousands of records. Nothing in the results or the export changes.
enum class RunAdvice {
  None,
  SkipPrefecture,  // most records are 住所アンマッチ！ only because they name no prefecture
  Tolerant,        // most records are 住所アンマッチ！ and would pass with the tolerant setting
};

// Most: more than half of the records. samplePassing: how many of result.unmatchedSample the
// tolerant setting passes (DiagnosisSession::Advice tries them); the records that would pass are
// taken to be that share of all the 住所アンマッチ！ ones.
RunAdvice AdviceAfter(const RunResult& result, size_t samplePassing = 0);

// The results window's note for the advice (cp932); "" for None.
std::string RunAdviceNote(RunAdvice advice);

}  // namespace norven
