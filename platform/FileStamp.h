#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace norven {

// What identifies one state of a file: replacing, changing or touching it changes this.
struct FileStamp {
  uint64_t device = 0;  // the volume's serial number on Windows
  uint64_t inode = 0;   // the file index on Windows
  uint64_t size = 0;
  int64_t modifiedNs = 0;
  int64_t changedNs = 0;
  bool operator==(const FileStamp&) const = default;

  // nullopt when the file cannot be looked at (missing, ...).
  static std::optional<FileStamp> Of(const std::filesystem::path& path);
};

// The system clock in nanoseconds, the clock of file times.
int64_t FileClockNow();

// Content read at readNs (taken before the file's stamp) stands for the file as long as the stamp
// stays the same, unless the file changed so shortly before it was read that a later change within
// the same timestamp tick could leave the stamp as it was: such content is read again next time.
bool StampSettled(const FileStamp& stamp, int64_t readNs);

}  // namespace norven
