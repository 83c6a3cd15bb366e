#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/MatchModeFile.h"
#include "engine/PostalIndex.h"
#include "engine/PrefectureTable.h"
#include "engine/SuggestionIndex.h"

namespace norven {

// What one diagnosis run takes from the engine, once: the match setting and the prefecture data.
// Each is read when the run first needs it (a run whose codes never convert reads no settings) and
// then kept to the end of the run, so a change to data/setup.dat or to a work file counts from the
// next run on. A failure to read is kept as well: every record that needs what could not be read
// fails the same way, whichever thread checks it. Any number of threads may use one run.
// The suggestion index of the tolerant match: built from the work files when a run first needs it
// and kept by the engine for the runs after it.
struct SharedSuggestions {
  std::mutex mutex;
  std::unique_ptr<const SuggestionIndex> index;
  bool withBusiness = false;  // made with the business codes (made again when that changes)
};

class BusinessCodes;

class CheckRun {
 public:
  // Where a run reads what it takes (each at most once a run; they may throw PlatformError).
  struct Sources {
    std::function<std::shared_ptr<const PrefectureTable>(size_t prefecture)> table;
    std::function<MatchMode()> mode;  // the settings file's mode (unless the run's mode is given)
  };

  // mode: the run's mode instead of the settings file's. tolerant: the tolerant match, with its
  // index in suggestions. businessCodes: where codes the postal data lacks are looked up (nullptr:
  // nowhere). All must outlive the run.
  CheckRun(const PostalIndex& index, Sources sources, std::optional<MatchMode> mode,
           bool tolerant = false, SharedSuggestions* suggestions = nullptr,
           const BusinessCodes* businessCodes = nullptr);
  ~CheckRun();
  CheckRun(const CheckRun&) = delete;
  CheckRun& operator=(const CheckRun&) = delete;

  const PostalIndex& Index() const { return index_; }

  // The table of prefecture i. Throws PlatformError when its work file cannot be read.
  const PrefectureTable& Table(size_t i);

  // The table of prefecture i when it has been read already, else nullptr (never reads it).
  const PrefectureTable* TableIfRead(size_t i) const;

  // The start level of the matching (0, 1 or 4). Throws PlatformError when the settings file
  // cannot be read or written.
  int StartLevel();

  bool Tolerant() const { return tolerant_; }
  const BusinessCodes* Business() const { return businessCodes_; }
  // The suggestion index (tolerant runs). Throws PlatformError when a work file cannot be read.
  const SuggestionIndex& Suggestions();

 private:
  // Something read once per run: done is set (release) once value or failure is in place.
  template <class T>
  struct Once {
    std::mutex mutex;
    std::atomic<bool> done{false};
    T value{};
    std::exception_ptr failure;
  };
  template <class T, class Read>
  static const T& Get(Once<T>& once, Read read);

  const PostalIndex& index_;
  Sources sources_;
  std::optional<MatchMode> mode_;
  std::unique_ptr<Once<std::shared_ptr<const PrefectureTable>>[]> tables_;
  Once<int> startLevel_;
  bool tolerant_;
  SharedSuggestions* suggestions_;
  Once<const SuggestionIndex*> suggestionIndex_;
  const BusinessCodes* businessCodes_;
};

}  // namespace norven
