#include "platform/WorkFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileError.h"
#include "platform/PlatformError.h"
#include "platform/Sjis.h"
#include "platform/SystemError.h"
#include "platform/TextFile.h"

namespace norven {
WorkFolder::~WorkFolder() { Remove(); }

namespace {

constexpr std::string_view kPrefix = "norven-work-";
// Made inside a folder once its owner holds the lock. A folder without it belongs to a program
// that is still setting it up, or to an older program that takes no lock: neither is touched.
constexpr const char* kLockedMark = ".locked";

// Opens the folder name inside the open folder parentFd (never through a link) and takes its lock
// without waiting; -1 when either fails.
int LockFolderAt(int parentFd, const char* name) {
  const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Deletes everything inside the open folder dirFd. Every entry is named relative to that
// descriptor, and folders are opened without following links, so what goes is what lies in the
// folder that was locked, even if its name is given to another folder meanwhile.
bool RemoveContents(int dirFd) {
  const int listFd = ::dup(dirFd);
  if (listFd < 0) return false;
  DIR* list = ::fdopendir(listFd);
  if (list == nullptr) {
    ::close(listFd);
    return false;
  }
  bool ok = true;
  while (const dirent* entry = ::readdir(list)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (::unlinkat(dirFd, entry->d_name, 0) == 0) continue;
    if (errno != EISDIR && errno != EPERM) {
      ok = false;
      continue;
    }
    const int sub = ::openat(dirFd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) {
      ok = false;
      continue;
    }
    ok = RemoveContents(sub) && ok;
    ::close(sub);
    if (::unlinkat(dirFd, entry->d_name, AT_REMOVEDIR) != 0) ok = false;
  }
  ::closedir(list);
  return ok;
}

}  // namespace

bool RemoveFolderThrough(int parentFd, const char* name, int lockFd) {
  if (!RemoveContents(lockFd)) return false;
  struct stat byName {}, byLock {};
  if (::fstatat(parentFd, name, &byName, AT_SYMLINK_NOFOLLOW) != 0 || ::fstat(lockFd, &byLock) != 0 ||
      !SameFile(byName, byLock))
    return false;
  return ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0;
}

int RemoveStaleWorkFolders(const std::filesystem::path& folder) {
  const int parentFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return 0;
  const int listFd = ::dup(parentFd);
  DIR* list = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
  if (list == nullptr) {
    if (listFd >= 0) ::close(listFd);
    ::close(parentFd);
    return 0;
  }
  int removed = 0;
  while (const dirent* entry = ::readdir(list)) {
    const std::string_view name = entry->d_name;
    if (name.size() != kPrefix.size() + 6 || !name.starts_with(kPrefix)) continue;
    const int fd = LockFolderAt(parentFd, entry->d_name);
    if (fd < 0) continue;  // not a folder, or its program is still running
    struct stat st {};
    // The user's own folders only, and only those their owner marked as locked.
    if (::fstat(fd, &st) == 0 && st.st_uid == ::getuid() &&
        ::fstatat(fd, kLockedMark, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        RemoveFolderThrough(parentFd, entry->d_name, fd))
      ++removed;
    ::close(fd);
  }
  ::closedir(list);
  ::close(parentFd);
  return removed;
}

void WorkFolder::Create() {
  const std::filesystem::path temp = WorkFolderParent();
  for (int attempt = 0;; ++attempt) {
    std::string pattern = (temp / (std::string(kPrefix) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      const int err = errno;
      throw FileError(kFolderError, pattern, "\" を作成できません。", err, "作業フォルダ");
    }
    // Another program's clean-up may take the new folder between its making and its locking:
    // then it is gone or its lock is taken, and another folder is made.
    const int fd = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat byName {}, byLock {};
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(pattern.c_str(), &byName) == 0 &&
        ::fstat(fd, &byLock) == 0 && SameFile(byName, byLock)) {
      lock_ = fd;
      path_ = pattern;
      const int mark = ::openat(fd, kLockedMark, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (mark < 0) {
        const int err = errno;
        Remove();
        throw FileError(kFolderError, pattern, "\" を作成できません。", err, "作業フォルダ");
      }
      ::close(mark);
      return;
    }
    if (fd >= 0) ::close(fd);
    if (attempt == 10)
      throw PlatformError(kFolderError, Sjis("作業フォルダ \"") + PathForDisplay(pattern) +
                                            Sjis("\" を作成できません。"));
  }
}

void WorkFolder::Remove() {
  if (!path_.empty() && lock_ >= 0) {
    const int parentFd = ::open(path_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd >= 0) {
      RemoveFolderThrough(parentFd, path_.filename().c_str(), static_cast<int>(lock_));
      ::close(parentFd);
    }
  }
  path_.clear();
  if (lock_ >= 0) ::close(static_cast<int>(lock_));
  lock_ = -1;
}

}  // namespace norven
