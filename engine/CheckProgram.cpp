#include "engine/CheckProgram.h"

#include "engine/BusinessCodes.h"
#include "engine/CodeRanges.h"
#include "platform/CommaFields.h"
#include "engine/FileWatch.h"
#include "engine/LineReader.h"
#include "engine/PostalCodeKey.h"
#include "engine/PrefectureData.h"
#include "engine/PlaceNameFolding.h"
#include "engine/PrefectureTable.h"
#include "engine/SuggestionIndex.h"
#include "engine/SjisText.h"
#include "engine/TextNormalisation.h"
#include "engine/Verdict.h"
#include "engine/WorkFolder.h"
#include "platform/Cp932.h"
#include "platform/ExceptionReport.h"
#include "platform/PlatformError.h"
#include "platform/Sjis.h"
#include "platform/TextFile.h"

namespace norven {
namespace {

constexpr size_t kCodeLength = 7;

// One prefecture of the index with its work file, kept parsed between records.
struct Prefecture {
  std::string name, low, high;
  PostalCodeKey lowKey{std::string_view()}, highKey{std::string_view()};
  std::filesystem::path file;  // empty when there is no work folder
  PrefectureTable table;
  KeptFile kept;

  bool Holds(const PostalCodeKey& key, std::string_view code) const {
    return CompareCodes(key, code, lowKey, low) >= 0 && CompareCodes(key, code, highKey, high) <= 0;
  }
};

const std::string& ConversionErrorOutcome() {
  static const std::string text = Sjis("？,") + VerdictText(Verdict::ConversionError);
  return text;
}

[[noreturn]] void ThrowMissingField(const std::filesystem::path& file, size_t line) {
  throw PlatformError(kListIndexError, Sjis("リストのインデックスが範囲を超えています。\"") +
                                           PathForDisplay(file) + Sjis("\" の ") +
                                           std::to_string(line + 1) +
                                           Sjis(" 行目の項目が足りません。"));
}

}  // namespace

struct CheckProgram::State {
  State(std::filesystem::path folderPath, PostalDataSource postalData, MatchModeFile settingsFile,
        MessageSink& messageSink)
      : sink(messageSink),
        folder(std::move(folderPath)),
        postalData(std::move(postalData)),
        postalDataFile(this->postalData.file),
        settings(std::move(settingsFile)) {}

  void Build();
  const PrefectureTable& Table(Prefecture& prefecture);
  void LookUp(const std::string& code);
  void LookUpIn(Prefecture& prefecture, const PostalCodeKey& key, const std::string& code);
  void AddCandidate(const std::string& prefecture, const PrefectureTable::Line& line);
  void LookUpBusiness(const std::string& code);
  int StartLevel();
  // fullWidth is an address text in its full-width form; pairs: it holds only two-byte characters.
  int Match(std::string_view fullWidth, bool pairs, int startLevel, int candidate);
  // The tolerant match and the suggested codes: the index is built from the work files when the
  // first record is checked with the tolerant setting.
  void EnsureSuggestionIndex();
  void FoldAddress(const std::array<std::string, 5>& fields);
  int TolerantLevel(int startLevel);
  std::string SuggestedCodes() const { return FormatSuggestedCodes(suggestions->Suggest(folded)); }
  void EnsurePolled() {
    if (!polled) watch.Poll();
    polled = true;
  }

  MessageSink& sink;
  std::filesystem::path folder;
  PostalDataSource postalData;
  const std::filesystem::path& postalDataFile;
  MatchModeFile settings;
  norven::WorkFolder work;
  bool terminationRequested = false;

  std::vector<std::string> index;
  std::vector<Prefecture> prefectures;
  // The prefectures whose range holds a packed code (when every range end is packed, as with
  // codes of up to 7 bytes).
  std::optional<CodeRanges> packedRanges;

  ChangeWatch watch;
  int workWatch = -1;
  int settingsWatch = -1;
  bool polled = false;  // the watch was polled for the record being checked

  std::optional<MatchMode> modeOverride;
  bool businessCodesOn = false;
  std::optional<BusinessCodes> businessCodes;  // read when the setting is first turned on
  KeptFile keptSettings;
  MatchMode mode = MatchMode::All;

  std::function<void()> pendingEvents;

  bool tolerant = false;
  std::optional<SuggestionIndex> suggestions;
  bool suggestionsWithBusiness = false;
  std::string folded;  // address fields 1-4 of the record, folded and joined

  std::vector<std::string> prefs, cities, towns;
  std::vector<std::pair<uint32_t, uint32_t>> cutTowns;  // CutTownName of towns[i]: offset, length
  int candidateCount = 0;
  std::string converted;
  CommaFields lineFields;                // of the prefecture file line being taken
  std::array<std::string, 4> fullWidth;  // address fields 1-4 in their full-width form
  std::array<bool, 4> fullWidthPairs{};
};

void CheckProgram::State::Build() {
  std::vector<std::string> fileNames;
  WorkFileWriter writer(work);
  PrefectureGrouper grouper(
      PathForDisplay(postalDataFile),
      [&](size_t group, std::string_view code, std::string_view city, std::string_view town) {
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
    std::string cp932Line;
    ForEachFileLine(postalDataFile, [&](std::string_view line) {
      if (work.Path().empty()) work.Create();
      if (utf8) line = cp932Line = Utf8ToCp932ByTable(line);
      grouper.AddLine(line);
    });
    if (work.Path().empty()) work.Create();
    if (groups.empty()) {  // no line: one empty file ".dat", index entry ",,"
      groups.emplace_back();
      writer.Select(0, PrefectureFileName(""));
    }
    writer.Finish();
  } catch (const std::exception& e) {
    ShowExceptionReport(sink, nullptr, e, ReportTail::Terminate);
    terminationRequested = true;
    if (groups.empty()) groups.emplace_back();
  }
  for (const PrefectureGroup& group : groups) {
    index.push_back(IndexEntryText(group));
    Prefecture& p = prefectures.emplace_back();
    p.name = group.name;
    p.low = group.low;
    p.high = group.high;
    p.lowKey = PostalCodeKey(p.low);
    p.highKey = PostalCodeKey(p.high);
    if (!work.Path().empty()) p.file = work.Path() / PrefectureFileName(group.name);
  }
  std::vector<CodeRanges::Range> ranges;
  for (const Prefecture& p : prefectures) {
    if (!p.lowKey.packed || !p.highKey.packed) break;
    ranges.push_back({p.lowKey.value, p.highKey.value});
  }
  if (ranges.size() == prefectures.size()) packedRanges.emplace(ranges);
  if (!work.Path().empty()) workWatch = watch.Watch(work.Path());
  settingsWatch = watch.Watch(settings.Path().parent_path());
}

const PrefectureTable& CheckProgram::State::Table(Prefecture& prefecture) {
  if (prefecture.file.empty())
    throw PlatformError(kFileOpenError,
                        Sjis("ファイル \"") + prefecture.name +
                            Sjis(".dat\" を開けません。（作業フォルダがありません）"));
  EnsurePolled();
  if (prefecture.kept.StillValid(watch, workWatch, prefecture.file)) return prefecture.table;
  prefecture.kept.BeforeRead(watch, workWatch, prefecture.file);
  try {
    prefecture.table.Parse(ReadFileBytes(prefecture.file));
  } catch (...) {
    prefecture.kept.Forget();
    throw;
  }
  return prefecture.table;
}

void CheckProgram::State::AddCandidate(const std::string& prefecture,
                                       const PrefectureTable::Line& line) {
  static const std::string separator = Sjis("／");
  static const std::string nextBuildings = Sjis("（次のビルを除く）");
  const auto i = static_cast<size_t>(candidateCount);
  if (i == 0) {
    converted.assign(prefecture);
    if (prefs.size() != 1) {
      for (auto* list : {&prefs, &cities, &towns}) list->resize(1);
      cutTowns.resize(1);
    }
  } else {
    converted.append(separator).append(prefecture);
    for (auto* list : {&prefs, &cities, &towns}) list->emplace_back();
    cutTowns.emplace_back();
  }
  converted.append(line.city);
  prefs[i].assign(prefecture);
  cities[i].assign(line.city);
  if (line.notListed) {
    converted.append(UnspecifiableTown());
    towns[i].assign(UnspecifiableTown());
    cutTowns[i] = {0, static_cast<uint32_t>(towns[i].size())};
  } else {
    if (line.nextBuildings)
      converted.append(RemoveAll(line.town, nextBuildings));
    else
      converted.append(line.town);
    towns[i].assign(line.town);
    cutTowns[i] = {static_cast<uint32_t>(line.cutStart), static_cast<uint32_t>(line.cutLength)};
  }
  ++candidateCount;
}

void CheckProgram::State::LookUp(const std::string& code) {
  candidateCount = 0;
  converted.clear();
  const PostalCodeKey key(code);
  if (key.packed && packedRanges) {
    for (uint32_t e : packedRanges->Holding(key.value)) LookUpIn(prefectures[e], key, code);
  } else {
    for (Prefecture& prefecture : prefectures)
      if (prefecture.Holds(key, code)) LookUpIn(prefecture, key, code);
  }
  if (candidateCount == 0 && businessCodesOn && businessCodes) LookUpBusiness(code);
}

// A business's candidate is its prefecture, city and town area; the converted address also shows
// the street part, so that the user sees whose code it is.
void CheckProgram::State::LookUpBusiness(const std::string& code) {
  for (const BusinessAddress& business : businessCodes->Find(code)) {
    PrefectureTable::Line line;
    line.city = business.city;
    line.town = business.town;
    const std::string_view cut = CutTownNameView(line.town);
    line.cutStart = static_cast<size_t>(cut.data() - line.town.data());
    line.cutLength = cut.size();
    AddCandidate(business.prefecture, line);
    converted.append(business.street);
  }
}

void CheckProgram::State::LookUpIn(Prefecture& prefecture, const PostalCodeKey& key,
                                   const std::string& code) {
  const PrefectureTable& table = Table(prefecture);
  // Lines are taken in file order; a line whose fields cannot be read stops the lookup where a
  // line-by-line scan would have stopped.
  const size_t brokenAt = table.FirstEmptyLine();
  const auto [first, count] = table.Find(key, code);
  for (uint32_t entry = first; entry < first + count; ++entry) {
    const PrefectureTable::Line line = table.Get(entry, lineFields);
    if (line.number > brokenAt) break;
    if (line.fields < 3) ThrowMissingField(prefecture.file, line.number);
    AddCandidate(prefecture.name, line);
  }
  if (brokenAt != std::string_view::npos) ThrowMissingField(prefecture.file, brokenAt);
}

int CheckProgram::State::StartLevel() {
  if (modeOverride) return MatchModeStartLevel(*modeOverride);
  EnsurePolled();
  const std::filesystem::path& path = settings.Path();
  if (!keptSettings.StillValid(watch, settingsWatch, path)) {
    keptSettings.BeforeRead(watch, settingsWatch, path);
    try {
      mode = settings.Read();
    } catch (...) {
      keptSettings.Forget();
      throw;
    }
  }
  return MatchModeStartLevel(mode);
}

void CheckProgram::State::EnsureSuggestionIndex() {
  // Business codes take part when their setting is on: an index made without them is made again.
  const bool withBusiness = businessCodesOn && businessCodes;
  if (suggestions && suggestionsWithBusiness == withBusiness) return;
  SuggestionIndex index;
  CommaFields fields;
  for (const Prefecture& prefecture : prefectures) {
    if (prefecture.file.empty())
      throw PlatformError(kFileOpenError,
                          Sjis("ファイル \"") + prefecture.name +
                              Sjis(".dat\" を開けません。（作業フォルダがありません）"));
    ForEachFileLine(prefecture.file, [&](std::string_view line) {
      fields.Split(line, 3);
      if (fields.size() < 3) return;
      index.Add(prefecture.name, fields[0], fields[1], fields[2]);
    });
  }
  // A business is found by its town area and street part as written (丸の内１丁目１－１).
  if (withBusiness)
    businessCodes->ForEach([&](std::string_view code, const BusinessAddress& business) {
      index.Add(business.prefecture, code, business.city, business.town + business.street);
    });
  index.Finish();
  suggestions.emplace(std::move(index));
  suggestionsWithBusiness = withBusiness;
}

void CheckProgram::State::FoldAddress(const std::array<std::string, 5>& fields) {
  folded.clear();
  for (size_t f = 1; f <= 4; ++f) AppendFoldedPlaceName(fields[f], folded);
}

int CheckProgram::State::TolerantLevel(int startLevel) {
  const PrefectureNames& names = suggestions->Prefectures();
  int level = startLevel;
  for (int i = 0; i < candidateCount; ++i) {
    const auto c = static_cast<size_t>(i);
    FoldedCandidate candidate;
    candidate.prefecture = names.IndexOf(prefs[c]);
    candidate.city = MakeCityForms(FoldPlaceName(cities[c]));
    candidate.unspecifiable = towns[c] == UnspecifiableTown();
    if (!candidate.unspecifiable) candidate.town = FoldPlaceName(CutTownNameView(towns[c]));
    level = TolerantMatch(folded, candidate, names, startLevel == 0);
    if (level >= 3) break;
  }
  return level;
}

int CheckProgram::State::Match(std::string_view text, bool pairs, int startLevel, int candidate) {
  if (candidate < 0 || candidate >= candidateCount)
    throw PlatformError(kListIndexError, Sjis("リストのインデックスが範囲を超えています (") +
                                             std::to_string(candidate) + Sjis(")。"));
  const auto i = static_cast<size_t>(candidate);
  if (startLevel >= 3) return startLevel;
  const auto find = pairs ? FindInPairs : FindAtCharStart;
  size_t from = 0;
  if (startLevel == 0) {
    const size_t p = find(text, prefs[i], 0);
    if (p == std::string_view::npos) return 0;
    startLevel = 1;
    from = p + 1;  // one byte after the start of the prefecture, not after its end
  }
  if (startLevel == 1) {
    const size_t p = find(text, cities[i], from);
    if (p == std::string_view::npos) return 1;
    from = p + 1;
  }
  if (towns[i] == UnspecifiableTown()) return 3;
  // The candidate keeps its cut form (cutting a cut name changes nothing).
  auto& [offset, length] = cutTowns[i];
  if (towns[i].size() != length) {
    towns[i].erase(offset + length).erase(0, offset);
    offset = 0;
  }
  return find(text, towns[i], from) != std::string_view::npos ? 4 : 2;
}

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

CheckProgram::~CheckProgram() = default;

bool CheckProgram::TerminationRequested() const { return state_->terminationRequested; }
const std::filesystem::path& CheckProgram::WorkFolder() const { return state_->work.Path(); }

void CheckProgram::SetPendingEventsHook(std::function<void()> hook) {
  state_->pendingEvents = std::move(hook);
}

void CheckProgram::SetTolerant(bool on) { state_->tolerant = on; }
bool CheckProgram::Tolerant() const { return state_->tolerant; }

void CheckProgram::SetMatchModeOverride(std::optional<MatchMode> mode) {
  state_->modeOverride = mode;
}

bool CheckProgram::SetBusinessCodes(bool on) {
  State& s = *state_;
  s.businessCodesOn = on;
  if (on && !s.businessCodes) {
    const std::filesystem::path file = s.postalDataFile.parent_path() / kBusinessCodesName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return false;
    s.businessCodes = BusinessCodes::Read(file);
  }
  return s.businessCodes.has_value();
}

const PostalDataSource& CheckProgram::PostalData() const { return state_->postalData; }

std::string CheckProgram::CheckRecord(OwnerHandle owner, const std::array<std::string, 5>& fields) {
  State& s = *state_;
  if (s.pendingEvents) s.pendingEvents();
  s.polled = false;
  if (s.tolerant) {
    try {
      s.EnsureSuggestionIndex();
    } catch (const std::exception& e) {
      ShowExceptionReport(s.sink, owner, e, ReportTail::Terminate);
      return ExceptionMarker();
    }
  }
  // With the tolerant setting every outcome has a third field, the suggested codes.
  auto conversionError = [&] {
    if (!s.tolerant) return ConversionErrorOutcome();
    s.FoldAddress(fields);
    return ConversionErrorOutcome() + "," + s.SuggestedCodes();
  };
  const std::string code = NormalisePostalCode(fields[0]);
  if (code.size() != kCodeLength) return conversionError();
  int start = 0;
  try {
    s.LookUp(code);
    if (s.candidateCount == 0) return conversionError();
    start = s.StartLevel();
  } catch (const std::exception& e) {
    ShowExceptionReport(s.sink, owner, e, ReportTail::Terminate);
    return ExceptionMarker();
  }

  int level = 4;
  if (start < 4) {
    for (size_t f = 1; f <= 4; ++f) {
      s.fullWidth[f - 1].clear();
      s.fullWidthPairs[f - 1] = AppendFullWidth(fields[f], s.fullWidth[f - 1]);
    }
    for (int i = 0; i < s.candidateCount; ++i) {
      level = start;
      for (size_t f = 1; f <= 4; ++f) {
        if (!fields[f].empty() && level < 3)
          level = s.Match(s.fullWidth[f - 1], s.fullWidthPairs[f - 1], level, i);
      }
      if (level >= 3) break;
    }
    if (s.tolerant && level < 3) {
      s.FoldAddress(fields);
      level = s.TolerantLevel(start);
    }
  }
  const Verdict verdict = level == 4   ? Verdict::Ok
                          : level == 3 ? Verdict::PartlyOk
                                       : Verdict::Unmatched;
  const std::string& label = VerdictText(verdict);
  std::string outcome;
  outcome.reserve(s.converted.size() + 1 + label.size());
  outcome.append(s.converted).append(1, ',').append(label);
  if (s.tolerant) {
    outcome += ',';
    if (verdict != Verdict::Ok) {
      if (level >= 3) s.FoldAddress(fields);  // not folded yet: the strict match decided
      outcome += s.SuggestedCodes();
    }
  }
  return outcome;
}

std::string CheckProgram::LookUpPostalCode(OwnerHandle owner, const std::string& code) {
  State& s = *state_;
  s.polled = false;
  try {
    s.LookUp(code);
  } catch (const std::exception& e) {
    ShowExceptionReport(s.sink, owner, e, ReportTail::Terminate);
    return ExceptionMarker();
  }
  return s.candidateCount > 0 ? s.converted : std::string();
}

int CheckProgram::MatchAddress(const std::string& text, int startLevel, int candidate) {
  std::string fullWidth;
  const bool pairs = AppendFullWidth(text, fullWidth);
  return state_->Match(fullWidth, pairs, startLevel, candidate);
}

const std::vector<std::string>& CheckProgram::PrefectureIndex() const { return state_->index; }
int CheckProgram::CandidateCount() const { return state_->candidateCount; }
const std::vector<std::string>& CheckProgram::CandidatePrefectures() const { return state_->prefs; }
const std::vector<std::string>& CheckProgram::CandidateCities() const { return state_->cities; }
const std::vector<std::string>& CheckProgram::CandidateTowns() const { return state_->towns; }

}  // namespace norven
