#include "platform/FileStamp.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>

namespace norven {
namespace {

// Longer than the coarsest file time resolution met in practice (2 s, FAT).
constexpr int64_t kSettleNs = 2'100'000'000;

int64_t Ns(const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

}  // namespace

std::optional<FileStamp> FileStamp::Of(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileStamp{st.st_dev, st.st_ino, st.st_size, Ns(st.st_mtim), Ns(st.st_ctim)};
}

int64_t FileClockNow() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return Ns(t);
}

bool StampSettled(const FileStamp& stamp, int64_t readNs) {
  return std::max(stamp.modifiedNs, stamp.changedNs) + kSettleNs < readNs;
}

}  // namespace norven
