#include "platform/NewFile.h"

#include <fcntl.h>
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

[[noreturn]] void ThrowWriteError(const std::filesystem::path& path, int err) {
  throw FileError(kFileWriteError, path, "\" に書き込めません。", err);
}

}  // namespace

NewFile::NewFile(int fd, std::filesystem::path written, std::filesystem::path target)
    : fd_(fd), written_(std::move(written)), target_(std::move(target)) {}

std::unique_ptr<NewFile> NewFile::Create(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return nullptr;
    ThrowWriteError(path, errno);
  }
  return std::unique_ptr<NewFile>(new NewFile(fd, path, path));
}

std::unique_ptr<NewFile> NewFile::Replacing(const std::filesystem::path& target) {
  mode_t mode = 0666 & ~[] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
  }();
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) ThrowWriteError(target, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) ThrowWriteError(target, EACCES);
    mode = st.st_mode & 07777;
  }
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
  std::string name = ".";
  name.append(target.filename().string()).append(".XXXXXX");
  std::string temp = (dir / name).string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) ThrowWriteError(target, errno);
  auto file = std::unique_ptr<NewFile>(new NewFile(fd, temp, target));
  if (::fchmod(fd, mode) != 0) ThrowWriteError(target, errno);
  return file;
}

NewFile::~NewFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_) ::unlink(written_.c_str());
}

void NewFile::Write(std::string_view bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t put = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      ThrowWriteError(target_, errno);
    }
    done += static_cast<size_t>(put);
  }
}

void NewFile::Commit() {
  // A replacement must be on disk before its name moves over the old file.
  if (written_ != target_ && ::fsync(fd_) != 0) ThrowWriteError(target_, errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) ThrowWriteError(target_, errno);
  if (written_ != target_ && ::rename(written_.c_str(), target_.c_str()) != 0)
    ThrowWriteError(target_, errno);
  committed_ = true;
}

bool WriteNewFile(const std::filesystem::path& path, std::string_view bytes) {
  const auto file = NewFile::Create(path);
  if (!file) return false;
  file->Write(bytes);
  file->Commit();
  return true;
}

}  // namespace norven
