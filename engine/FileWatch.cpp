#include "engine/FileWatch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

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

int64_t Ns(const timespec& ts) {
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace

std::optional<FileStamp> FileStamp::Of(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileStamp{st.st_dev, st.st_ino, st.st_size, Ns(st.st_mtim), Ns(st.st_ctim)};
}

ChangeWatch::ChangeWatch(std::chrono::nanoseconds fullCheckEvery)
    : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), fullCheckNs_(fullCheckEvery.count()) {
  lastFullCheckNs_ = Now(CLOCK_MONOTONIC_COARSE);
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
  bool all = false;
  const int64_t now = Now(CLOCK_MONOTONIC_COARSE);
  if (now - lastFullCheckNs_ >= fullCheckNs_) {
    all = true;
    lastFullCheckNs_ = now;
  }
  if (fd_ >= 0) {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(fd_, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;  // EAGAIN: nothing (more) pending
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (event->mask & IN_Q_OVERFLOW) all = true;
        for (Entry& entry : watches_) {
          if (entry.descriptor != event->wd) continue;
          ++entry.generation;
          // The folder itself went away or moved: its path is watched afresh below.
          if (event->mask & IN_MOVE_SELF) ::inotify_rm_watch(fd_, entry.descriptor);
          if (event->mask & (IN_IGNORED | IN_MOVE_SELF | IN_DELETE_SELF)) entry.descriptor = -1;
        }
      }
    }
  }
  for (Entry& entry : watches_) {
    if (entry.descriptor < 0) AddWatch(entry);
    if (all || entry.descriptor < 0) ++entry.generation;
  }
}

bool KeptFile::StillValid(const ChangeWatch& watch, int id, const std::filesystem::path& path) {
  if (!stamp) return false;
  const uint64_t generation = watch.Generation(id);
  if (generation == this->generation) return true;
  const std::optional<FileStamp> now = FileStamp::Of(path);
  if (!now || *now != *stamp || racy) return false;
  this->generation = generation;
  return true;
}

void KeptFile::BeforeRead(const ChangeWatch& watch, int id, const std::filesystem::path& path) {
  const int64_t now = Now(CLOCK_REALTIME);
  generation = watch.Generation(id);
  stamp = FileStamp::Of(path);
  racy = stamp && stamp->changedNs > now - kRacyNs;
}

}  // namespace norven
