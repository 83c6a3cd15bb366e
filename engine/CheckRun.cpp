/*
 * Reads what one diagnosis run needs at first use and holds the result, or the failure, for all
 * its threads. Table, StartLevel and Suggestions go through Get, which locks only the item asked
 * for. Suggestions stores its index in a place shared between runs, so a later run can take it
 * over without building it.
 */
#include "engine/CheckRun.h"

#include "engine/BusinessCodes.h"
#include "platform/LineReader.h"
#include "platform/CommaFields.h"
#include "platform/PlatformError.h"
#include "platform/Sjis.h"
#include "platform/TextFile.h"

namespace norven {

// The tables are allocated as one array of fixed size because Once holds a mutex and an atomic and
// cannot be moved. The index must therefore be complete before a run is made.
CheckRun::CheckRun(const PostalIndex& index, Sources sources, std::optional<MatchMode> mode,
                   bool tolerant, SharedSuggestions* suggestions,
                   const BusinessCodes* businessCodes)
    : index_(index),
      sources_(std::move(sources)),
      mode_(mode),
      tables_(std::make_unique<Once<std::shared_ptr<const PrefectureTable>>[]>(
          index.prefectures.size())),
      tolerant_(tolerant),
      suggestions_(suggestions),
      businessCodes_(businessCodes) {}

CheckRun::~CheckRun() = default;

template <class T, class Read>
const T& CheckRun::Get(Once<T>& once, Read read) {
  if (!once.done.load(std::memory_order_acquire)) {
    std::lock_guard lock(once.mutex);
    // Tested again under the lock, because another thread may have finished the reading while this
    // one waited.
    if (!once.done.load(std::memory_order_relaxed)) {
      try {
        read(once.value);
      } catch (...) {
        // done is set after a failure too, so the reading is not tried again and each later caller
        // gets the same exception.
        once.failure = std::current_exception();
      }
      once.done.store(true, std::memory_order_release);
    }
  }
  if (once.failure) std::rethrow_exception(once.failure);
  return once.value;
}

const PrefectureTable& CheckRun::Table(size_t i) {
  return *Get(tables_[i], [&](std::shared_ptr<const PrefectureTable>& table) {
    table = sources_.table(i);
  });
}

const PrefectureTable* CheckRun::TableIfRead(size_t i) const {
  const auto& once = tables_[i];
  // A table whose reading failed also gives nullptr, since its value was never filled.
  return once.done.load(std::memory_order_acquire) ? once.value.get() : nullptr;
}

int CheckRun::StartLevel() {
  return Get(startLevel_, [&](int& level) {
    // A mode given for the run leaves the settings file untouched.
    level = MatchModeStartLevel(mode_ ? *mode_ : sources_.mode());
  });
}

const SuggestionIndex& CheckRun::Suggestions() {
  return *Get(suggestionIndex_, [&](const SuggestionIndex*& found) {
    std::lock_guard lock(suggestions_->mutex);
    // Business codes take part when their setting is on: an index made without them is made again.
    const bool withBusiness = businessCodes_ != nullptr;
    if (!suggestions_->index || suggestions_->withBusiness != withBusiness) {
      // This frees the index an earlier run may still point to, which is one reason why only one
      // run may exist at a time.
      suggestions_->index.reset();
      auto index = std::make_unique<SuggestionIndex>();
      CommaFields fields;
      for (const IndexedPrefecture& prefecture : index_.prefectures) {
        if (prefecture.file.empty())
          throw PlatformError(kFileOpenError,
                              Sjis("ファイル \"") + prefecture.name +
                                  Sjis(".dat\" を開けません。（作業フォルダがありません）"));
        ForEachFileLine(prefecture.file, [&](std::string_view line) {
          fields.Split(line, 3);
          // A line with fewer than three fields is left out and does not fail the run.
          if (fields.size() < 3) return;
          index->Add(prefecture.name, fields[0], fields[1], fields[2]);
        });
      }
      // A business is found by its town area and street part as written (丸の内１丁目１－１).
      if (withBusiness)
        businessCodes_->ForEach([&](std::string_view code, const BusinessAddress& business) {
          index->Add(business.prefecture, code, business.city, business.town + business.street);
        });
      index->Finish();
      // Shared only once it is finished: if anything above throws, the place stays empty and the
      // next run builds the index anew.
      suggestions_->index = std::move(index);
      suggestions_->withBusiness = withBusiness;
    }
    found = suggestions_->index.get();
  });
}

}  // namespace norven
