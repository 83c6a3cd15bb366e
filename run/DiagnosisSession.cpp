/*
 * Carries a diagnosis from its settings to the words shown at its end. The settings are resolved
 * first and then put into the session's single engine, where they stay for later runs, so Apply
 * has to come before Columns and Run. The RunResult of a run feeds Advice, which may borrow that
 * same engine for a second look at a sample.
 */
#include "run/DiagnosisSession.h"

#include "addressbook/BookReader.h"
#include "engine/CheckRun.h"
#include "engine/ExtraSettings.h"
#include "engine/RecordChecker.h"
#include "engine/Verdict.h"
#include "platform/Sjis.h"
#include "run/ExportWriter.h"
#include "run/ResultRow.h"

namespace norven {

RunSettings ReadRunSettings(const std::filesystem::path& dataFolder,
                            const SettingsOverrides& overrides) {
  ExtraSettings file;
  // An override counts as given even when it holds false. With tolerant given as false and
  // businessCodes open, the file is read but supplies businessCodes alone.
  if (!overrides.tolerant || !overrides.businessCodes) file = ExtraSettingsFile(dataFolder).Read();
  return {overrides.tolerant.value_or(file.tolerant),
          overrides.businessCodes.value_or(file.businessCodes)};
}

DiagnosisSession::DiagnosisSession(const std::filesystem::path& programFolder, MessageSink& sink)
    : dataFolder_(programFolder / "data"), program_(programFolder, sink) {}

DiagnosisSession::DiagnosisSession(CheckProgram::DataFolder data, MessageSink& sink)
    : dataFolder_(data.path), program_(data, sink) {}

void DiagnosisSession::SetMatchModeOverride(std::optional<MatchMode> mode) {
  program_.SetMatchModeOverride(mode);
}

bool DiagnosisSession::Apply(const RunSettings& settings) {
  program_.SetTolerant(settings.tolerant);
  // The engine is told in either case, so switching the codes off reaches it too; its answer
  // matters only when they were wanted.
  return program_.SetBusinessCodes(settings.businessCodes) || !settings.businessCodes;
}

size_t DiagnosisSession::Columns() const {
  return program_.Tolerant() ? kTolerantResultColumns : kResultColumns;
}

RunResult DiagnosisSession::Run(OwnerHandle owner, const LineTable& lines, BookEncoding encoding,
                                const ColumnMap& map, bool headerLine,
                                const RunCallbacks& callbacks, size_t jobs) {
  return RunDiagnosis(program_, owner, lines, map, headerLine, callbacks, jobs, encoding);
}

RunResult DiagnosisSession::Run(OwnerHandle owner, BookReader& book, const ColumnMap& map,
                                bool headerLine, int choice, ExportWriter& out,
                                const RunCallbacks& callbacks, size_t jobs) {
  ExportStream stream;
  stream.choice = choice;
  stream.columns = out.Columns();
  stream.encode = [&out](std::string& piece) { out.Encode(piece); };
  stream.write = [&out](std::string_view piece) { out.WriteEncoded(piece); };
  RunResult result = RunDiagnosisStreamed(program_, owner, book, map, headerLine, stream,
                                          callbacks, jobs);
  // After any other end out stays uncommitted, so an ExportFile does not take its name.
  if (result.end == RunEnd::Completed) out.Finish();
  return result;
}

RunAdvice DiagnosisSession::Advice(const RunResult& result) {
  const RunAdvice plain = AdviceAfter(result);
  const uint64_t unmatched = result.verdicts[static_cast<size_t>(Verdict::Unmatched)];
  // More than half must be unmatched: 50 of 100 gives 100 <= 100 and keeps the plain advice, 51
  // gives 102 and goes on.
  if (plain != RunAdvice::None || result.unmatchedSample.empty() || program_.Tolerant() ||
      unmatched * 2 <= result.records)
    return plain;
  // The sample checked as a tolerant run would check it; the engine is strict again afterwards.
  struct StrictAgain {
    CheckProgram& program;
    // Runs on every way out, the catch included. Restoring false is right because a tolerant
    // engine has already returned above.
    ~StrictAgain() { program.SetTolerant(false); }
  } strictAgain{program_};
  program_.SetTolerant(true);
  size_t passing = 0;
  try {
    const std::unique_ptr<CheckRun> run = program_.StartRun();
    RecordChecker checker(*run);
    for (const auto& fields : result.unmatchedSample) {
      // Fresh for each record, so a failure stops that record alone from counting as passing.
      std::exception_ptr failure;
      checker.Check(fields, failure);
      if (!failure && (checker.LastVerdict() == Verdict::Ok ||
                       checker.LastVerdict() == Verdict::PartlyOk))
        ++passing;
    }
  } catch (const std::exception&) {
    return plain;  // advice is not worth a failure: the run itself completed
  }
  return AdviceAfter(result, passing);
}

std::string RunEndMessage(RunEnd end) {
  // Without a default, compilers that warn about unhandled enumerators point here when RunEnd
  // grows.
  switch (end) {
    case RunEnd::Completed:
    case RunEnd::Cancelled:
      break;
    case RunEnd::FormatError:
    case RunEnd::ReadError:
      return Sjis("CSVファイル内の書式に誤りがあるようです！確認してください。");
    case RunEnd::ExceptionMarker:
      return Sjis("例外が発生したため、アプリケーションを強制終了します！");
  }
  return {};
}

}  // namespace norven
