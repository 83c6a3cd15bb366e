#include "platform/WorkFolder.h"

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
namespace {

PlatformError WriteError(const std::filesystem::path& file, int err) {
  return FileError(kFileWriteError, file, "\" に書き込めません。", err);
}

}  // namespace

WorkFolder::~WorkFolder() { Remove(); }

namespace {

constexpr std::string_view kPrefix = "norven-work-";
// Made inside a folder once its owner holds the lock. A folder without it belongs to a program
// that is still setting it up, or to an older program that takes no lock: neither is touched.
constexpr const char* kLockedMark = ".locked";

// Opens a folder and takes its lock without waiting; -1 when either fails.
int LockFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

int RemoveStaleWorkFolders(const std::filesystem::path& folder) {
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path path = it->path();
    const std::string name = path.filename().string();
    if (name.size() != kPrefix.size() + 6 || !name.starts_with(kPrefix)) continue;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
      continue;
    if (::lstat((path / kLockedMark).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const int fd = LockFolder(path);
    if (fd < 0) continue;  // its program is still running
    std::error_code removeError;
    std::filesystem::remove_all(path, removeError);
    if (!removeError) ++removed;
    ::close(fd);
  }
  return removed;
}

void WorkFolder::Create() {
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec)
    throw PlatformError(kFolderError,
                        Sjis("一時フォルダが見つからないため、作業フォルダを作成できません。") +
                            ReasonInBrackets(ec.value()));
  RemoveStaleWorkFolders(temp);
  for (int attempt = 0;; ++attempt) {
    std::string pattern = (temp / (std::string(kPrefix) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      const int err = errno;
      throw FileError(kFolderError, pattern, "\" を作成できません。", err, "作業フォルダ");
    }
    // Another program's clean-up may take the new folder between its making and its locking:
    // then it is gone or its lock is taken, and another folder is made.
    const int fd = LockFolder(pattern);
    struct stat byName {}, byLock {};
    if (fd >= 0 && ::stat(pattern.c_str(), &byName) == 0 && ::fstat(fd, &byLock) == 0 &&
        byName.st_ino == byLock.st_ino && byName.st_dev == byLock.st_dev) {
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

namespace {
constexpr size_t kWriteBuffer = 64 * 1024;
}

WorkFileWriter::~WorkFileWriter() {
  if (fd_ >= 0) ::close(fd_);
}

void WorkFileWriter::Select(size_t id, const std::string& fileName) {
  if (id == current_) return;
  Finish();
  if (created_.size() <= id) created_.resize(id + 1);
  path_ = folder_.Path() / fileName;
  // A file written before is continued; a name never leaves the folder (O_NOFOLLOW as well).
  const int flags =
      O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (created_[id] ? O_APPEND : O_TRUNC);
  fd_ = ::open(path_.c_str(), flags, 0600);
  if (fd_ < 0) throw WriteError(path_, errno);
  created_[id] = true;
  current_ = id;
  if (buffer_.capacity() < kWriteBuffer) buffer_.reserve(kWriteBuffer);
}

void WorkFileWriter::EndLine() {
  buffer_.append("\r\n");
  if (buffer_.size() >= kWriteBuffer - 512) Flush();
}

void WorkFileWriter::Flush() {
  int err = 0;
  for (size_t done = 0; done < buffer_.size();) {
    const ssize_t put = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    done += static_cast<size_t>(put);
  }
  buffer_.clear();
  if (err != 0) throw WriteError(path_, err);
}

void WorkFileWriter::Finish() {
  if (fd_ < 0) return;
  Flush();
  const int fd = fd_;
  fd_ = -1;
  current_ = SIZE_MAX;
  if (::close(fd) != 0) throw WriteError(path_, errno);
}

void WorkFolder::Remove() {
  if (!path_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    path_.clear();
  }
  if (lock_ >= 0) ::close(lock_);
  lock_ = -1;
}

}  // namespace norven
