#include <windows.h>

#include <random>
#include <string>

#include "platform/FileError.h"
#include "platform/PlatformError.h"
#include "platform/TextFile.h"
#include "platform/WindowsPath.h"
#include "platform/WorkFolder.h"

namespace norven {
namespace {

constexpr std::wstring_view kPrefix = L"norven-work-";
// The lock file inside each work folder. Its owner holds it open without sharing its writing or
// deletion from the moment it is made, and locked (LockFileEx); the system closes it when the
// process ends in any way. While it is open, the folder can be neither removed nor renamed, so a
// clean-up that can open it for itself knows the folder's program is gone. A folder without it
// belongs to a program that is still setting it up: it is not touched.
constexpr const wchar_t* kLockedMark = L".locked";

HANDLE Handle(intptr_t native) { return reinterpret_cast<HANDLE>(native); }

bool LockWhole(HANDLE h) {
  OVERLAPPED at{};
  return ::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
}

// Deletes everything in folder but its lock file; links and junctions go as themselves, never
// what they lead to. Returns whether all went.
bool RemoveContents(const std::filesystem::path& folder) {
  WIN32_FIND_DATAW entry{};
  const HANDLE list = ::FindFirstFileW(SystemPath(folder / L"*").c_str(), &entry);
  if (list == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  do {
    const std::wstring_view name = entry.cFileName;
    if (name == L"." || name == L".." || name == kLockedMark) continue;
    const std::wstring path = SystemPath(folder / entry.cFileName);
    const bool isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const bool isLink = (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (isFolder && !isLink) ok = RemoveContents(folder / entry.cFileName) && ok;
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
      ::SetFileAttributesW(path.c_str(), entry.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
    if (!(isFolder ? ::RemoveDirectoryW(path.c_str()) : ::DeleteFileW(path.c_str()))) ok = false;
  } while (::FindNextFileW(list, &entry));
  ::FindClose(list);
  return ok;
}

// Removes the folder whose lock file is open as lock: its contents, the lock file (through the
// handle), then the folder. The handle is closed.
bool RemoveLockedFolder(const std::filesystem::path& folder, HANDLE lock) {
  bool ok = RemoveContents(folder);
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  ok = ::SetFileInformationByHandle(lock, FileDispositionInfo, &disposition, sizeof disposition) && ok;
  ::CloseHandle(lock);
  return ok && ::RemoveDirectoryW(SystemPath(folder).c_str());
}

}  // namespace

WorkFolder::~WorkFolder() { Remove(); }

int RemoveStaleWorkFolders(const std::filesystem::path& folder) {
  WIN32_FIND_DATAW entry{};
  const HANDLE list = ::FindFirstFileW(SystemPath(folder / L"norven-work-*").c_str(), &entry);
  if (list == INVALID_HANDLE_VALUE) return 0;
  int removed = 0;
  do {
    const std::wstring_view name = entry.cFileName;
    if (name.size() != kPrefix.size() + 6 || !name.starts_with(kPrefix) ||
        (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
      continue;
    const std::filesystem::path stale = folder / entry.cFileName;
    // Opened for this program alone: fails while the owner holds it.
    const HANDLE lock = ::CreateFileW(SystemPath(stale / kLockedMark).c_str(),
                                      GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (lock == INVALID_HANDLE_VALUE) continue;
    if (!LockWhole(lock)) {
      ::CloseHandle(lock);
      continue;
    }
    if (RemoveLockedFolder(stale, lock)) ++removed;
  } while (::FindNextFileW(list, &entry));
  ::FindClose(list);
  return removed;
}

void WorkFolder::Create() {
  const std::filesystem::path temp = WorkFolderParent();
  static thread_local std::mt19937_64 random{std::random_device{}() ^ ::GetCurrentProcessId()};
  static constexpr wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0;; ++attempt) {
    std::wstring name(kPrefix);
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters / sizeof *kLetters - 1)];
    const std::filesystem::path folder = temp / name;
    if (!::CreateDirectoryW(SystemPath(folder).c_str(), nullptr)) {
      const DWORD err = ::GetLastError();
      if (err == ERROR_ALREADY_EXISTS && attempt < 100) continue;
      throw FileError(kFolderError, folder, "\" を作成できません。", static_cast<int>(err),
                      "作業フォルダ");
    }
    const HANDLE lock = ::CreateFileW(SystemPath(folder / kLockedMark).c_str(),
                                      GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (lock == INVALID_HANDLE_VALUE || !LockWhole(lock)) {
      const DWORD err = ::GetLastError();
      if (lock != INVALID_HANDLE_VALUE) ::CloseHandle(lock);
      ::RemoveDirectoryW(SystemPath(folder).c_str());
      throw FileError(kFolderError, folder, "\" を作成できません。", static_cast<int>(err),
                      "作業フォルダ");
    }
    lock_ = reinterpret_cast<intptr_t>(lock);
    path_ = folder;
    return;
  }
}

void WorkFolder::Remove() {
  if (!path_.empty() && lock_ != -1) RemoveLockedFolder(path_, Handle(lock_));
  else if (lock_ != -1) ::CloseHandle(Handle(lock_));
  path_.clear();
  lock_ = -1;
}

}  // namespace norven
