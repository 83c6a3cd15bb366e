/*
 * Writes a file's bytes under no name or a hidden one and gives the final name as the last step.
 * Create and Replacing open the file and fix replace_, Write fills it, and Commit branches on
 * replace_: a new name goes through CommitAs, a replacement through sync, close and rename. While
 * written_ is empty, the open descriptor is the only hold on the data, so it must be linked before
 * it is closed. committed_ tells the destructor whether the temporary file has to go.
 */
#include "platform/NewFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

#include "platform/FileError.h"
#include "platform/PlatformError.h"
#include "platform/Sjis.h"
#include "platform/SystemError.h"
#include "platform/TextFile.h"

namespace norven {
namespace {

[[noreturn]] void ThrowWriteError(const std::filesystem::path& path, int err) {
  throw FileError(kFileWriteError, path, "\" に書き込めません。", err);
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// The mask can be read only by setting it, so it is set to 0 and put back at once. A mask of 022
// gives 0644.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A file without a name in folder, or -1 where the file system cannot make one or it could not be
// given a name later (linkat through /proc).
int OpenWithoutName(const std::filesystem::path& folder, mode_t mode) {
#ifdef O_TMPFILE
  if (::access("/proc/self/fd", X_OK) != 0) return -1;
  return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
#else
  (void)folder;
  (void)mode;
  return -1;
#endif
}

// Gives the open file without a name the name path; false when it is taken.
bool LinkOpenFile(int fd, const std::filesystem::path& path) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  // The entry in /proc/self/fd is a symbolic link: without AT_SYMLINK_FOLLOW the call would try to
  // link that entry instead of the open file.
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno == EEXIST) return false;
  ThrowWriteError(path, errno);
}

// A hidden name beside target that nothing has yet: ".name.XXXXXX".
std::filesystem::path HiddenNameBeside(const std::filesystem::path& target, unsigned attempt) {
  static thread_local std::mt19937_64 random{std::random_device{}() ^ static_cast<uint64_t>(::getpid())};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string name(1, '.');
  name.append(target.filename().string()).push_back('.');
  // sizeof counts the closing NUL too, so one is taken off to pick among the 62 letters and
  // digits.
  for (int i = 0; i < 6; ++i) name += kLetters[(random() + attempt) % (sizeof kLetters - 1)];
  return FolderOf(target) / name;
}

// Errors that say the kernel or file system lacks the operation, so that the next way is worth
// trying; link reports EPERM where hard links do not exist.
bool Unsupported(int err) {
  return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP || err == ENOTSUP || err == EPERM;
}

}  // namespace

bool MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                          NoReplaceMove first) {
  switch (first) {
    case NoReplaceMove::Rename:
      if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
      if (errno == EEXIST) return false;
      if (!Unsupported(errno)) ThrowWriteError(to, errno);
      [[fallthrough]];
    case NoReplaceMove::Link:
      if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
      }
      if (errno == EEXIST) return false;
      if (!Unsupported(errno)) ThrowWriteError(to, errno);
      [[fallthrough]];
    case NoReplaceMove::ReserveThenRename: {
      // O_EXCL fails with EEXIST even on a dangling link, so success means the name was free and
      // an empty file now holds it for the rename.
      const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
      if (fd < 0) {
        if (errno == EEXIST) return false;
        ThrowWriteError(to, errno);
      }
      ::close(fd);
      if (::rename(from.c_str(), to.c_str()) != 0) {
        // Kept first, because unlink may overwrite errno.
        const int err = errno;
        ::unlink(to.c_str());
        ThrowWriteError(to, err);
      }
      return true;
    }
  }
  return false;
}

NewFile::NewFile(FileHandle file, std::filesystem::path written, std::filesystem::path target,
                 bool replace)
    : file_(std::move(file)), written_(std::move(written)), target_(std::move(target)),
      replace_(replace) {}

std::unique_ptr<NewFile> NewFile::Create(const std::filesystem::path& path) {
  struct stat st {};
  // lstat does not follow links, so a dangling link also counts as a taken name.
  if (::lstat(path.c_str(), &st) == 0) return nullptr;
  if (errno != ENOENT) ThrowWriteError(path, errno);
  const mode_t mode = NewFileMode();
  int fd = OpenWithoutName(FolderOf(path), mode);
  std::filesystem::path written;
  if (fd < 0) {
    std::string temp = HiddenNameBeside(path, 0).string();
    // mkostemp needs six X at the end and fills them itself, so the six random letters are
    // overwritten: ".a.txt.k3Zq9B" becomes ".a.txt.XXXXXX".
    temp.replace(temp.size() - 6, 6, "XXXXXX");
    fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) ThrowWriteError(path, errno);
    written = temp;
    // mkostemp creates the file with mode 0600; this gives it the mode of an ordinary new file.
    if (::fchmod(fd, mode) != 0) {
      const int err = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      ThrowWriteError(path, err);
    }
  }
  return std::unique_ptr<NewFile>(
      new NewFile(FileHandle::Adopt(fd), std::move(written), path, false));
}

std::unique_ptr<NewFile> NewFile::Replacing(const std::filesystem::path& target) {
  mode_t mode = NewFileMode();
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) ThrowWriteError(target, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    // A rename asks for write permission on the folder, not on the file it replaces, so a
    // read-only target (0444) has to be refused here.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) ThrowWriteError(target, EACCES);
    mode = st.st_mode & 07777;
  }
  int fd = OpenWithoutName(FolderOf(target), mode);
  std::filesystem::path written;
  if (fd < 0) {
    std::string temp = HiddenNameBeside(target, 0).string();
    temp.replace(temp.size() - 6, 6, "XXXXXX");
    fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) ThrowWriteError(target, errno);
    written = temp;
  }
  // The object owns the descriptor and the temporary name before fchmod can fail, so its
  // destructor cleans up on the throw.
  auto file = std::unique_ptr<NewFile>(
      new NewFile(FileHandle::Adopt(fd), std::move(written), target, true));
  // Needed for a file without a name as well, since open cuts the mode by the umask: 0666 would
  // become 0644 under 022.
  if (::fchmod(fd, mode) != 0) ThrowWriteError(target, errno);
  return file;
}

NewFile::~NewFile() {
  file_.Close();
  if (!committed_ && !written_.empty()) ::unlink(written_.c_str());
}

void NewFile::Write(std::string_view bytes) {
  if (const int err = file_.WriteAll(bytes); err != 0) ThrowWriteError(target_, err);
}

void NewFile::Finish() {
  // Some file systems report a failed write only at close, so its result decides too.
  if (const int err = file_.Close(); err != 0) ThrowWriteError(target_, err);
}

bool NewFile::CommitAs(const std::filesystem::path& path) {
  if (written_.empty()) {
    // Linked while still open, as the descriptor's /proc path is the way to the file; closing
    // comes after.
    if (!LinkOpenFile(static_cast<int>(file_.Native()), path)) return false;
    try {
      Finish();
    } catch (...) {
      ::unlink(path.c_str());  // what the file system could not keep must not stand under the name
      throw;
    }
  } else {
    // Already closed when an earlier call found its name taken; another name can then be tried
    // with the same temporary file.
    if (file_.IsOpen()) Finish();
    if (!MoveWithoutReplacing(written_, path)) return false;
  }
  target_ = path;
  committed_ = true;
  return true;
}

void NewFile::Commit() {
  if (!replace_) {
    if (!CommitAs(target_))
      ThrowWriteError(target_, EEXIST);  // the name was taken while the file was written
    return;
  }
  // A replacement must be on disk before its name moves over the old file.
  if (const int err = file_.Sync(); err != 0) ThrowWriteError(target_, err);
  if (written_.empty()) {
    // A file without a name gets a hidden one first, which then moves over the target.
    for (unsigned attempt = 0; written_.empty(); ++attempt) {
      const std::filesystem::path name = HiddenNameBeside(target_, attempt);
      // Setting written_ ends the loop and lets the destructor remove the hidden name if a later
      // step fails.
      if (LinkOpenFile(static_cast<int>(file_.Native()), name)) written_ = name;
      else if (attempt == 100) ThrowWriteError(target_, EEXIST);
    }
  }
  Finish();
  if (::rename(written_.c_str(), target_.c_str()) != 0) ThrowWriteError(target_, errno);
  committed_ = true;
}

}  // namespace norven
