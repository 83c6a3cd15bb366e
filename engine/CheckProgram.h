#pragma once

#include <array>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/MessageSink.h"
#include "engine/MatchModeFile.h"
#include "engine/PostalDataFile.h"

namespace norven {

class CheckRun;

// The postal check engine. Construction splits folder/data/KEN_ALL.CSV by prefecture into a work
// folder private to this object and keeps the prefecture index; destruction removes the work
// folder. A diagnosis run takes the match setting and the prefecture data once (StartRun) and
// checks its records with one RecordChecker per thread.
class CheckProgram {
 public:
  // A failure while preparing is shown as an exception report (no owner) through sink and leaves
  // TerminationRequested() true; construction itself returns normally.
  CheckProgram(std::filesystem::path folder, MessageSink& sink);

  // The postal data is data/KEN_ALL.CSV, or the UTF-8 edition data/utf_ken_all.csv when only that
  // is there (see ChoosePostalData).
  //
  // The same with the data folder named directly: dataFolder/KEN_ALL.CSV and dataFolder/setup.dat
  // (the command-line tool's --data-dir).
  struct DataFolder {
    std::filesystem::path path;
  };
  CheckProgram(DataFolder data, MessageSink& sink);
  ~CheckProgram();
  CheckProgram(const CheckProgram&) = delete;
  CheckProgram& operator=(const CheckProgram&) = delete;

  bool TerminationRequested() const;
  const std::filesystem::path& WorkFolder() const;  // empty when it could not be made

  // Called between the records of a run so that pending window events run (no-op by default).
  void SetPendingEventsHook(std::function<void()> hook);

  // Lets pending window events run through the hook (a run calls it between records).
  void LetPendingEventsRun();

  // A mode to use instead of data/setup.dat (the command-line tool's --mode); nullopt: the file.
  void SetMatchModeOverride(std::optional<MatchMode> mode);

  // The tolerant match (off by default): names compared after folding (FoldPlaceName), the
  // prefecture, 郡 and a designated city's name may be left out (TolerantMatch) where the strict
  // match fails; and every outcome gets a third field, the suggested postal codes of the written
  // address (SuggestionIndex, built when a run first needs it and kept), empty for ＯＫ！.
  void SetTolerant(bool on);
  bool Tolerant() const;

  // The business-code setting: when on, a code that the postal data lacks is looked up in
  // JIGYOSYO.CSV beside it, which is read the first time the setting is turned on (once per
  // program). Returns whether business codes are at hand (false: no such file). A file that
  // cannot be read throws PlatformError, and the setting then has no effect.
  bool SetBusinessCodes(bool on);

  // The postal data file read (KEN_ALL.CSV or the UTF-8 edition) and, when both were there, a note.
  const PostalDataSource& PostalData() const;

  // Starts a diagnosis run: the settings file and the work files are read when the run first
  // needs them and kept until it ends. One run at a time; the run must not outlive this object.
  std::unique_ptr<CheckRun> StartRun();

  // Shows the exception report for a failure a RecordChecker returned (owned by owner).
  void ReportFailure(OwnerHandle owner, const std::exception_ptr& failure);

  // The prefecture index: "low,high,name" of each prefecture's codes, in the order of the data.
  const std::vector<std::string>& PrefectureIndex() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace norven
