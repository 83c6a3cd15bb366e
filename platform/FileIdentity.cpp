/*
 * Decides whether two names, or a name and standard input, lead to the same file by comparing
 * device and file numbers instead of paths, so links and different spellings do not matter. A
 * failed lookup becomes nullopt, and the two public functions treat that as no match.
 */
#include "platform/FileIdentity.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/WindowsPath.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <optional>
#include <utility>

namespace norven {
namespace {

// The device and the file's number on it (the volume's serial number and the file index on
// Windows); nullopt when the name leads nowhere.
using Identity = std::pair<uint64_t, uint64_t>;

#ifdef _WIN32
std::optional<Identity> IdentityOf(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (h == INVALID_HANDLE_VALUE || h == nullptr || !::GetFileInformationByHandle(h, &info))
    return std::nullopt;
  // The halves join into one 64-bit number: high 1 and low 2 give 0x100000002. The widening comes
  // first, as shifting a 32-bit value by 32 is undefined.
  return Identity{info.dwVolumeSerialNumber,
                  (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

std::optional<Identity> IdentityOf(const std::filesystem::path& path) {
  const HANDLE h = ::CreateFileW(SystemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  const auto identity = IdentityOf(h);
  ::CloseHandle(h);
  return identity;
}

std::optional<Identity> StandardInputIdentity() {
  const HANDLE h = ::GetStdHandle(STD_INPUT_HANDLE);
  if (::GetFileType(h) != FILE_TYPE_DISK) return std::nullopt;
  return IdentityOf(h);
}
#else
std::optional<Identity> Of(int result, const struct stat& st) {
  if (result != 0) return std::nullopt;
  return Identity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

std::optional<Identity> IdentityOf(const std::filesystem::path& path) {
  struct stat st {};
  // Of takes st by reference, so it reads what stat filled in, whatever order the arguments are
  // evaluated in.
  return Of(::stat(path.c_str(), &st), st);
}

std::optional<Identity> StandardInputIdentity() {
  struct stat st {};
  return Of(::fstat(STDIN_FILENO, &st), st);
}
#endif

}  // namespace

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  const auto ia = IdentityOf(a);
  // Two missing names both give nullopt, and these compare equal; testing ia first keeps them from
  // counting as one file.
  return ia && ia == IdentityOf(b);
}

bool IsStandardInputFile(const std::filesystem::path& path) {
  const auto file = IdentityOf(path);
  return file && file == StandardInputIdentity();
}

}  // namespace norven
