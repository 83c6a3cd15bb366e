#include "platform/FileStamp.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/WindowsPath.h"
#else
#include <sys/stat.h>
#include <time.h>
#endif

#include <algorithm>

namespace norven {
namespace {

// Longer than the coarsest file time resolution met in practice (2 s, FAT).
constexpr int64_t kSettleNs = 2'100'000'000;

#ifdef _WIN32
// A FILETIME (100 ns ticks since 1601) as nanoseconds since 1970, the clock FileClockNow gives.
int64_t Ns(const FILETIME& t) {
  const int64_t ticks = static_cast<int64_t>((uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime);
  return (ticks - 116'444'736'000'000'000) * 100;
}
#else
int64_t Ns(const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }
#endif

}  // namespace

std::optional<FileStamp> FileStamp::Of(const std::filesystem::path& path) {
#ifdef _WIN32
  const HANDLE h = ::CreateFileW(SystemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = ::GetFileInformationByHandle(h, &info);
  ::CloseHandle(h);
  if (!ok) return std::nullopt;
  // Windows has no change time: creation covers a file replaced by another with an old date.
  return FileStamp{info.dwVolumeSerialNumber,
                   (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow,
                   (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow,
                   Ns(info.ftLastWriteTime), Ns(info.ftCreationTime)};
#else
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileStamp{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                   static_cast<uint64_t>(st.st_size), Ns(st.st_mtim), Ns(st.st_ctim)};
#endif
}

int64_t FileClockNow() {
#ifdef _WIN32
  FILETIME now{};
  ::GetSystemTimePreciseAsFileTime(&now);
  return Ns(now);
#else
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return Ns(t);
#endif
}

bool StampSettled(const FileStamp& stamp, int64_t readNs) {
  return std::max(stamp.modifiedNs, stamp.changedNs) + kSettleNs < readNs;
}

}  // namespace norven
