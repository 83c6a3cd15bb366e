#pragma once

#include <pthread.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace norven {

// What identifies one state of a file: replacing, changing or touching it changes this.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t modifiedNs = 0;
  int64_t changedNs = 0;
  bool operator==(const FileStamp&) const = default;

  // nullopt when the file cannot be looked at (missing, ...).
  static std::optional<FileStamp> Of(const std::filesystem::path& path);
};

// Knows whether a file kept in memory may have changed since it was read, as cheaply as possible.
// A stat costs about as much as a whole check of a record, so files are stat'ed only after their
// folder reported a change (inotify), and always when the folder cannot be watched.
//
// Reading the events is a system call too. So the kernel is asked to signal the checking thread
// (SIGIO) the moment an event is queued; the handler only counts, and a poll reads the events only
// when the count moved. The signal is made while the change is being made: a change by the
// checking thread itself is counted before that call returns, one by another process before the
// checking thread can learn of it in any other way. SIGIO is used only when nothing else in the
// process uses it and the thread does not block it; otherwise every poll reads the events.
// Every few tenths of a second all files are stat'ed anyway, for changes that no event reports
// (network folders, a parent folder swapped).
class ChangeWatch {
 public:
  // fullCheckEvery: how often every kept file is stat'ed regardless of events. signals: whether
  // the kernel may signal changes (else every poll reads the events).
  explicit ChangeWatch(std::chrono::nanoseconds fullCheckEvery = std::chrono::milliseconds(200),
                       bool signals = true);
  ~ChangeWatch();
  ChangeWatch(const ChangeWatch&) = delete;
  ChangeWatch& operator=(const ChangeWatch&) = delete;

  // Starts watching a folder (for changes of its entries and of itself); returns its id.
  int Watch(const std::filesystem::path& folder);

  // Takes in the events that arrived since the last poll.
  void Poll();

  // Grows whenever the folder reported a change (or may have). A kept file whose folder's
  // generation and the full-check count are those it was validated at is unchanged; otherwise its
  // stamp has to be compared.
  uint64_t Generation(int id) const { return watches_[static_cast<size_t>(id)].generation; }
  uint64_t FullChecks() const { return fullChecks_; }

  // True while changes are signalled (polls without changes then cost no system call).
  bool Signalled() const { return signalled_; }

 private:
  struct Entry {
    std::filesystem::path folder;
    int descriptor = -1;  // -1: not watched; every poll then counts as a change
    uint64_t generation = 1;
  };
  void AddWatch(Entry& entry);
  bool SignalThisThread();
  void ReadEvents(bool& overflow);

  int fd_ = -1;
  std::vector<Entry> watches_;
  int64_t fullCheckNs_;
  int64_t lastFullCheckNs_ = 0;
  uint64_t fullChecks_ = 0;
  bool signalsWanted_;
  bool signalled_ = false;
  pthread_t owner_{};  // the thread signalled
  uint64_t seenSignals_ = 0;
};

// A file kept in memory together with the stamp it had when read.
struct KeptFile {
  std::optional<FileStamp> stamp;  // nullopt: nothing kept
  uint64_t generation = 0;         // the watch generation at the last validation
  uint64_t fullChecks = 0;         // the full-check count then
  bool racy = false;  // changed so shortly before it was read that a later change within the same
                      // timestamp tick could leave the stamp unchanged: after an event in its
                      // folder, not trusted by its stamp

  // True when the kept content still stands for the file (stat'ing it only when needed).
  bool StillValid(const ChangeWatch& watch, int id, const std::filesystem::path& path);

  // Call right before reading the file; afterwards the content read is kept under that stamp.
  void BeforeRead(const ChangeWatch& watch, int id, const std::filesystem::path& path);
  void Forget() { stamp.reset(); }
};

}  // namespace norven
