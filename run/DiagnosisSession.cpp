#include "run/DiagnosisSession.h"

#include "addressbook/BookReader.h"
#include "engine/ExtraSettings.h"
#include "platform/Sjis.h"
#include "run/ExportWriter.h"
#include "run/ResultRow.h"

namespace norven {

RunSettings ReadRunSettings(const std::filesystem::path& dataFolder,
                            const SettingsOverrides& overrides) {
  ExtraSettings file;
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
  if (result.end == RunEnd::Completed) out.Finish();
  return result;
}

std::string RunEndMessage(RunEnd end) {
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
