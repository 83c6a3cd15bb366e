/*
 * Splits the postal data by prefecture into work files at construction, then serves diagnosis runs
 * from those files and from the settings file. Build fills the prefecture index before a run can
 * start. Each run gets LoadTable and LoadMode as callbacks, and these keep what they read across
 * runs while the file's stamp stays the same. The match settings are handed over when a run is
 * made, so a change to them counts from the next run. The suggestion index lives in the state and
 * is shared by successive runs.
 */
#include "engine/CheckProgram.h"

#include <mutex>

#include "engine/BusinessCodes.h"
#include "engine/CheckRun.h"
#include "platform/FileStamp.h"
#include "platform/LineReader.h"
#include "platform/PathText.h"
#include "engine/PostalIndex.h"
#include "engine/PrefectureData.h"
#include "engine/RecordChecker.h"
#include "engine/TextNormalisation.h"
#include "engine/Verdict.h"
#include "platform/WorkFolder.h"
#include "platform/Cp932.h"
#include "platform/ExceptionReport.h"
#include "platform/PlatformError.h"
#include "platform/Sjis.h"
#include "platform/TextFile.h"


namespace norven {

struct CheckProgram::State {
  State(std::filesystem::path folderPath, PostalDataSource postalData, MatchModeFile settingsFile,
        MessageSink& messageSink)
      : sink(messageSink),
        folder(std::move(folderPath)),
        postalData(std::move(postalData)),
        postalDataFile(this->postalData.file),
        settings(std::move(settingsFile)) {}

  void Build();
  // The table of prefecture i and the mode of the settings file, read again only when the file
  // changed since it was last read (see StampSettled).
  std::shared_ptr<const PrefectureTable> LoadTable(size_t i);
  MatchMode LoadMode();
  // The callbacks hold this, and the run also keeps references to postal and suggestions, so the
  // state must outlive the run.
  std::unique_ptr<CheckRun> NewRun() {
    return std::make_unique<CheckRun>(
        postal,
        CheckRun::Sources{[this](size_t i) { return LoadTable(i); }, [this] { return LoadMode(); }},
        modeOverride, tolerant, &suggestions, BusinessCodesInUse());
  }
  // Turning the setting off only hides the codes already read; turning it on again needs no second
  // reading.
  const BusinessCodes* BusinessCodesInUse() const {
    return businessCodesOn && businessCodes ? &*businessCodes : nullptr;
  }

  MessageSink& sink;
  std::filesystem::path folder;
  PostalDataSource postalData;
  // Refers into the member above, so it must be declared after it. The constructor writes
  // this->postalData because the parameter of the same name has been moved from and ends with the
  // call.
  const std::filesystem::path& postalDataFile;
  MatchModeFile settings;
  norven::WorkFolder work;
  bool terminationRequested = false;

  std::vector<std::string> index;
  PostalIndex postal;

  std::optional<MatchMode> modeOverride;
  bool tolerant = false;
  SharedSuggestions suggestions;
  bool businessCodesOn = false;
  std::optional<BusinessCodes> businessCodes;  // read when the setting is first turned on
  std::function<void()> pendingEvents;

  struct KeptTable {
    std::optional<FileStamp> stamp;
    // An entry that is not settled is read again even when its stamp still matches.
    bool settled = false;
    std::shared_ptr<const PrefectureTable> table;
  };
  // Guards keptTables and keptMode alike. It is held during the reading too, so threads that want
  // different tables read them one after the other.
  std::mutex keptMutex;
  std::vector<KeptTable> keptTables;
  struct KeptMode {
    std::optional<FileStamp> stamp;
    bool settled = false;
    MatchMode mode = MatchMode::All;
  } keptMode;

};

// Called once, by the constructors. After a failure the index is still filled from the groups
// found so far.
void CheckProgram::State::Build() {
  std::vector<std::string> fileNames;
  WorkFileWriter writer(work);
  PrefectureGrouper grouper(
      PathForDisplay(postalDataFile),
      [&](size_t group, std::string_view code, std::string_view city, std::string_view town) {
        // Group numbers must rise by one: a number equal to the size is a new prefecture, whose
        // file name is added so that fileNames[group] exists.
        if (group == fileNames.size())
          fileNames.push_back(PrefectureFileName(grouper.Groups()[group].name));
        writer.Select(group, fileNames[group]);
        writer.Append(code);
        writer.Append(",");
        writer.Append(city);
        writer.Append(",");
        writer.Append(town);
        writer.EndLine();
      });
  std::vector<PrefectureGroup>& groups = grouper.Groups();
  try {
    // The work folder is made once the postal data could be opened.
    const bool utf8 = postalData.edition == PostalEdition::Utf8;
    // Declared outside the callback because line becomes a view of it: the converted text must
    // stay alive while AddLine uses it.
    std::string cp932Line;
    ForEachFileLine(postalDataFile, [&](std::string_view line) {
      if (work.Path().empty()) work.Create();
      if (utf8) line = cp932Line = Utf8ToCp932(line);
      grouper.AddLine(line);
    });
    // With no line in the data the callback never ran, so the folder is still to be made.
    if (work.Path().empty()) work.Create();
    if (groups.empty()) {  // no line: one empty file ".dat", index entry ",,"
      groups.emplace_back();
      writer.Select(0, PrefectureFileName(""));
    }
    writer.Finish();
  } catch (const std::exception& e) {
    ShowExceptionReport(sink, nullptr, e, ReportTail::Terminate);
    terminationRequested = true;
    // The index gets at least one entry even when nothing could be read.
    if (groups.empty()) groups.emplace_back();
  }
  std::vector<IndexedPrefecture>& prefectures = postal.prefectures;
  for (const PrefectureGroup& group : groups) {
    index.push_back(IndexEntryText(group));
    IndexedPrefecture& p = prefectures.emplace_back();
    p.name = group.name;
    p.low = group.low;
    p.high = group.high;
    p.lowKey = PostalCodeKey(p.low);
    p.highKey = PostalCodeKey(p.high);
    // This must be the name the writer used above. Without a work folder the path stays empty,
    // which LoadTable reports as a failure to open.
    if (!work.Path().empty()) p.file = work.Path() / PathFromUtf8(PrefectureFileName(group.name));
  }
  std::vector<CodeRanges::Range> ranges;
  for (const IndexedPrefecture& p : prefectures) {
    // One bound that cannot be packed rules out the packed ranges altogether: if the third of 47
    // prefectures has one, ranges stops at 2, the sizes below differ and packedRanges stays unset.
    if (!p.lowKey.packed || !p.highKey.packed) break;
    ranges.push_back({p.lowKey.value, p.highKey.value});
  }
  if (ranges.size() == prefectures.size()) postal.packedRanges.emplace(ranges);
}

std::shared_ptr<const PrefectureTable> CheckProgram::State::LoadTable(size_t i) {
  const IndexedPrefecture& prefecture = postal.prefectures[i];
  if (prefecture.file.empty())
    throw PlatformError(kFileOpenError,
                        Sjis("ファイル \"") + prefecture.name +
                            Sjis(".dat\" を開けません。（作業フォルダがありません）"));
  std::lock_guard lock(keptMutex);
  // Sized at the first call; the number of prefectures no longer changes after Build.
  if (keptTables.size() != postal.prefectures.size()) keptTables.resize(postal.prefectures.size());
  KeptTable& kept = keptTables[i];
  // The clock and the stamp are taken before the reading. With a stamp taken afterwards, a change
  // made in between would leave old contents kept under the new stamp.
  const int64_t before = FileClockNow();
  const std::optional<FileStamp> stamp = FileStamp::Of(prefecture.file);
  if (kept.table && kept.settled && stamp && stamp == kept.stamp) return kept.table;
  // Cleared first, so that a failed reading leaves nothing kept. A run that still holds the old
  // table shares its ownership and is not affected.
  kept = {};
  auto table = std::make_shared<PrefectureTable>();
  table->Parse(ReadFileBytes(prefecture.file));
  // Without a stamp the table is returned but not kept, since a later change could not be noticed.
  if (stamp) kept = {stamp, StampSettled(*stamp, before), table};
  return table;
}

MatchMode CheckProgram::State::LoadMode() {
  std::lock_guard lock(keptMutex);
  const int64_t before = FileClockNow();
  const std::optional<FileStamp> stamp = FileStamp::Of(settings.Path());
  // settled becomes true only together with a mode that was read, so the initial MatchMode::All is
  // not mistaken for one.
  if (keptMode.settled && stamp && stamp == keptMode.stamp) return keptMode.mode;
  keptMode = {};
  const MatchMode mode = settings.Read();
  // A file the reading wrote (made or repaired) has just changed: it is read again next time.
  if (stamp && FileStamp::Of(settings.Path()) == stamp)
    keptMode = {stamp, StampSettled(*stamp, before), mode};
  return mode;
}

// folder is copied, not moved, because the other arguments read it too and their order of
// evaluation is not fixed.
CheckProgram::CheckProgram(std::filesystem::path folder, MessageSink& sink)
    : state_(std::make_unique<State>(folder, ChoosePostalData(folder / "data"),
                                     MatchModeFile(folder), sink)) {
  state_->Build();
}

CheckProgram::CheckProgram(DataFolder data, MessageSink& sink)
    : state_(std::make_unique<State>(data.path.parent_path(), ChoosePostalData(data.path),
                                     MatchModeFile::AtPath(data.path / "setup.dat"), sink)) {
  state_->Build();
}

// Defined here because unique_ptr can delete State only where the type is complete.
CheckProgram::~CheckProgram() = default;

bool CheckProgram::TerminationRequested() const { return state_->terminationRequested; }
const std::filesystem::path& CheckProgram::WorkFolder() const { return state_->work.Path(); }

void CheckProgram::SetPendingEventsHook(std::function<void()> hook) {
  state_->pendingEvents = std::move(hook);
}

void CheckProgram::SetTolerant(bool on) { state_->tolerant = on; }
bool CheckProgram::Tolerant() const { return state_->tolerant; }

// The result tells whether codes have been read, not whether the setting is on: turning it off
// after a successful reading still gives true. After a missing file the setting stays on without
// effect, and the next call with on looks for the file again.
bool CheckProgram::SetBusinessCodes(bool on) {
  State& s = *state_;
  s.businessCodesOn = on;
  if (on && !s.businessCodes) {
    const std::filesystem::path file = s.postalDataFile.parent_path() / kBusinessCodesName;
    // With an error code, a path that cannot be examined counts as missing and does not throw.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return false;
    s.businessCodes = BusinessCodes::Read(file);
  }
  return s.businessCodes.has_value();
}

const PostalDataSource& CheckProgram::PostalData() const { return state_->postalData; }

void CheckProgram::SetMatchModeOverride(std::optional<MatchMode> mode) {
  state_->modeOverride = mode;
}

void CheckProgram::LetPendingEventsRun() {
  if (state_->pendingEvents) state_->pendingEvents();
}

std::unique_ptr<CheckRun> CheckProgram::StartRun() {
  return state_->NewRun();
}

// failure must hold an exception, as rethrowing an empty pointer is undefined. Rethrowing is the
// way to get at the exception object inside it.
void CheckProgram::ReportFailure(OwnerHandle owner, const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    ShowExceptionReport(state_->sink, owner, e, ReportTail::Terminate);
  }
}

const std::vector<std::string>& CheckProgram::PrefectureIndex() const { return state_->index; }

}  // namespace norven
