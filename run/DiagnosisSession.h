#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "addressbook/BookEncoding.h"
#include "addressbook/ColumnMap.h"
#include "engine/CheckProgram.h"
#include "engine/MatchModeFile.h"
#include "platform/LineTable.h"
#include "platform/MessageSink.h"
#include "run/DiagnosisRun.h"
#include "run/RunAdvice.h"

namespace norven {

class BookReader;
class ExportWriter;

// What a front end sets for its runs instead of the settings files (norven-check's options).
struct SettingsOverrides {
  std::optional<MatchMode> mode;      // instead of setup.dat
  std::optional<bool> tolerant;       // instead of settings.dat
  std::optional<bool> businessCodes;  // instead of settings.dat
};

// The settings of one run beyond the match mode.
struct RunSettings {
  bool tolerant = false;
  bool businessCodes = false;
};

// settings.dat's settings for what the overrides leave open; the file is read only when they leave
// something open. Throws PlatformError naming the file and line of a damaged file.
RunSettings ReadRunSettings(const std::filesystem::path& dataFolder,
                            const SettingsOverrides& overrides = {});

// The diagnosis as both front ends run it: owns the engine (its postal data prepared once), takes
// the settings of each run, runs it over a book held as lines (the results window) or read piece
// by piece into an export (norven-check), and words the end of a run for the user.
class DiagnosisSession {
 public:
  // The program folder (data/ inside), or the data folder itself. A failure while preparing the
  // postal data is shown through sink and leaves TerminationRequested() true.
  DiagnosisSession(const std::filesystem::path& programFolder, MessageSink& sink);
  DiagnosisSession(CheckProgram::DataFolder data, MessageSink& sink);

  CheckProgram& Engine() { return program_; }
  bool TerminationRequested() const { return program_.TerminationRequested(); }
  const std::filesystem::path& DataFolder() const { return dataFolder_; }

  // The match mode to use instead of setup.dat (nullopt: the file).
  void SetMatchModeOverride(std::optional<MatchMode> mode);

  // Applies the settings to the engine for the next runs; false when business codes are wanted
  // but there is no JIGYOSYO.CSV (codes are then looked up in the postal data only). Throws
  // PlatformError when JIGYOSYO.CSV cannot be read.
  bool Apply(const RunSettings& settings);

  // Result row fields of the next run: nine, or ten with the tolerant setting (推定郵便番号).
  size_t Columns() const;

  // A run over record lines decoded from encoding (the header line skipped when headerLine).
  RunResult Run(OwnerHandle owner, const LineTable& lines, BookEncoding encoding,
                const ColumnMap& map, bool headerLine, const RunCallbacks& callbacks,
                size_t jobs);
  // A run over a book read piece by piece, its export lines (of the choice) written by out as they
  // are made; out is finished (title, commit) when the run completes. Throws ExportWriteError.
  RunResult Run(OwnerHandle owner, BookReader& book, const ColumnMap& map, bool headerLine,
                int choice, ExportWriter& out, const RunCallbacks& callbacks, size_t jobs);

  // The advice after a run (RunAdvice). Where most records of a strict run are 住所アンマッチ！,
  // its sample of them is checked with the tolerant setting for the run's engine (the results of
  // the run are not touched; the engine's settings are as before afterwards).
  RunAdvice Advice(const RunResult& result);

 private:
  std::filesystem::path dataFolder_;
  CheckProgram program_;
};

// The message for a run that stopped on its book (cp932): the format error (also for a book that
// could not be read to its end), or the exception that ends the program; "" for a run that
// completed or was cancelled. A read error's own message is in result.failure.
std::string RunEndMessage(RunEnd end);

}  // namespace norven
