#include "engine/FileWatch.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace norven {
namespace {

constexpr uint32_t kEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
                             IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF;

// Files changed within this time before they were read may still change within the same
// timestamp tick (file times are taken from a coarse clock).
constexpr int64_t kRacyNs = 50'000'000;

int64_t Now(clockid_t clock) {
  timespec ts{};
  ::clock_gettime(clock, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// Counts SIGIO signals; each watch compares it with the count it last saw.
std::atomic<uint64_t> changeSignals{0};

void OnChangeSignal(int) { changeSignals.fetch_add(1, std::memory_order_relaxed); }

// Puts the counting handler in place unless SIGIO is handled or ignored by something else. True
// when it is in place.
bool ChangeSignalHandled() {
  static std::mutex mutex;
  const std::lock_guard<std::mutex> lock(mutex);
  struct sigaction current {};
  if (::sigaction(SIGIO, nullptr, &current) != 0) return false;
  if (current.sa_flags & SA_SIGINFO) return false;
  if (current.sa_handler == OnChangeSignal) return true;
  if (current.sa_handler != SIG_DFL) return false;
  struct sigaction ours {};
  ours.sa_handler = OnChangeSignal;
  sigemptyset(&ours.sa_mask);
  ours.sa_flags = SA_RESTART;
  return ::sigaction(SIGIO, &ours, nullptr) == 0;
}

int64_t Ns(const timespec& ts) {
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace

std::optional<FileStamp> FileStamp::Of(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileStamp{st.st_dev, st.st_ino, st.st_size, Ns(st.st_mtim), Ns(st.st_ctim)};
}

ChangeWatch::ChangeWatch(std::chrono::nanoseconds fullCheckEvery, bool signals)
    : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
      fullCheckNs_(fullCheckEvery.count()),
      signalsWanted_(signals) {
  lastFullCheckNs_ = Now(CLOCK_MONOTONIC_COARSE);
  signalled_ = SignalThisThread();
}

bool ChangeWatch::SignalThisThread() {
  if (fd_ < 0 || !signalsWanted_ || !ChangeSignalHandled()) return false;
  sigset_t blocked;
  if (::pthread_sigmask(SIG_BLOCK, nullptr, &blocked) != 0 || sigismember(&blocked, SIGIO))
    return false;
  f_owner_ex owner{F_OWNER_TID, ::gettid()};
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags < 0 || ::fcntl(fd_, F_SETOWN_EX, &owner) != 0 ||
      ::fcntl(fd_, F_SETFL, flags | O_ASYNC) != 0)
    return false;
  owner_ = ::pthread_self();
  // Events from before are read at the next poll.
  seenSignals_ = changeSignals.load(std::memory_order_acquire) - 1;
  return true;
}

ChangeWatch::~ChangeWatch() {
  if (fd_ >= 0) ::close(fd_);
}

void ChangeWatch::AddWatch(Entry& entry) {
  entry.descriptor = fd_ >= 0 ? ::inotify_add_watch(fd_, entry.folder.c_str(), kEvents) : -1;
}

int ChangeWatch::Watch(const std::filesystem::path& folder) {
  Entry& entry = watches_.emplace_back();
  entry.folder = folder;
  AddWatch(entry);
  return static_cast<int>(watches_.size() - 1);
}

void ChangeWatch::Poll() {
  bool fullCheck = false;
  const int64_t now = Now(CLOCK_MONOTONIC_COARSE);
  if (now - lastFullCheckNs_ >= fullCheckNs_) {
    fullCheck = true;
    ++fullChecks_;
    lastFullCheckNs_ = now;
    // Now and then make sure the signal still comes (nobody took SIGIO over, nor blocked it).
    if (signalsWanted_) signalled_ = SignalThisThread();
  } else if (signalled_ && !::pthread_equal(owner_, ::pthread_self())) {
    signalled_ = SignalThisThread();  // checked from another thread now
  }
  bool unwatched = false;
  for (const Entry& entry : watches_) unwatched = unwatched || entry.descriptor < 0;
  if (signalled_ && !fullCheck && !unwatched) {
    const uint64_t signals = changeSignals.load(std::memory_order_acquire);
    if (signals == seenSignals_) return;  // no event since the last read: no system call
    seenSignals_ = signals;  // before reading: an event during the read is read at the next poll
  }
  bool overflow = false;
  ReadEvents(overflow);
  for (Entry& entry : watches_) {
    if (entry.descriptor < 0) AddWatch(entry);
    if (overflow || entry.descriptor < 0) ++entry.generation;
  }
}

void ChangeWatch::ReadEvents(bool& overflow) {
  if (fd_ < 0) return;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;  // EAGAIN: nothing (more) pending
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & IN_Q_OVERFLOW) overflow = true;  // events were lost
      for (Entry& entry : watches_) {
        if (entry.descriptor != event->wd) continue;
        ++entry.generation;
        // The folder itself went away or moved: its path is watched afresh.
        if (event->mask & IN_MOVE_SELF) ::inotify_rm_watch(fd_, entry.descriptor);
        if (event->mask & (IN_IGNORED | IN_MOVE_SELF | IN_DELETE_SELF)) entry.descriptor = -1;
      }
    }
  }
}

bool KeptFile::StillValid(const ChangeWatch& watch, int id, const std::filesystem::path& path) {
  if (!stamp) return false;
  const uint64_t generation = watch.Generation(id);
  const uint64_t checks = watch.FullChecks();
  if (generation == this->generation && checks == fullChecks) return true;
  const std::optional<FileStamp> now = FileStamp::Of(path);
  if (!now || *now != *stamp) return false;
  if (generation != this->generation && racy) return false;  // something happened there
  this->generation = generation;
  fullChecks = checks;
  return true;
}

void KeptFile::BeforeRead(const ChangeWatch& watch, int id, const std::filesystem::path& path) {
  const int64_t now = Now(CLOCK_REALTIME);
  generation = watch.Generation(id);
  fullChecks = watch.FullChecks();
  stamp = FileStamp::Of(path);
  racy = stamp && stamp->changedNs > now - kRacyNs;
}

}  // namespace norven
