// Placeholder: the engine work replaces this file.
#include "engine/CheckProgram.h"

#include "engine/Verdict.h"

namespace norven {

struct CheckProgram::State {
  std::filesystem::path folder, work;
  std::vector<std::string> index, prefs, cities, towns;
};

CheckProgram::CheckProgram(std::filesystem::path folder, MessageSink&)
    : state_(std::make_unique<State>()) {
  state_->folder = std::move(folder);
}
CheckProgram::CheckProgram(DataFolder data, MessageSink&) : state_(std::make_unique<State>()) {
  state_->folder = data.path.parent_path();
}
CheckProgram::~CheckProgram() = default;
bool CheckProgram::TerminationRequested() const { return false; }
const std::filesystem::path& CheckProgram::Folder() const { return state_->folder; }
const std::filesystem::path& CheckProgram::WorkFolder() const { return state_->work; }
void CheckProgram::SetPendingEventsHook(std::function<void()>) {}
void CheckProgram::SetMatchModeOverride(std::optional<MatchMode>) {}
std::string CheckProgram::CheckRecord(OwnerHandle, const std::array<std::string, 5>&) {
  return ExceptionMarker();
}
std::string CheckProgram::LookUpPostalCode(OwnerHandle, const std::string&) { return {}; }
int CheckProgram::MatchAddress(const std::string&, int, int) { return 0; }
const std::vector<std::string>& CheckProgram::PrefectureIndex() const { return state_->index; }
int CheckProgram::CandidateCount() const { return 0; }
const std::vector<std::string>& CheckProgram::CandidatePrefectures() const { return state_->prefs; }
const std::vector<std::string>& CheckProgram::CandidateCities() const { return state_->cities; }
const std::vector<std::string>& CheckProgram::CandidateTowns() const { return state_->towns; }

}  // namespace norven
