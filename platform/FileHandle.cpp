/*
 * Wraps a POSIX descriptor and hands failures back as errno values. Describe records whether the
 * descriptor is a stream, and Read then waits in WaitForInput before it blocks, so Describe has to
 * run first for that wait to happen. The read and write loops try again after a signal unless
 * ThrowIfInterrupted throws.
 */
#include "platform/FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Interruption.h"

namespace norven {

int FileHandle::FolderError() { return EISDIR; }

FileHandle FileHandle::OpenToRead(const std::filesystem::path& path, int* err) {
  // O_NONBLOCK only for the open: a FIFO without a writer would hold it up.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    *err = errno;
    return {};
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return FileHandle(fd, true);
}

FileHandle FileHandle::OpenToWrite(const std::filesystem::path& path, WriteStart start, int* err) {
  // O_NOFOLLOW refuses a symbolic link only as the last part of the path; links among its parent
  // folders are still followed.
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW;
  switch (start) {
    case WriteStart::CreateNew:
      flags |= O_EXCL;
      break;
    case WriteStart::Empty:
      flags |= O_TRUNC;
      break;
    case WriteStart::Append:
      flags |= O_APPEND;
      break;
  }
  // The mode counts only for a file created here; an existing one keeps its permissions.
  const int fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0) {
    *err = errno;
    return {};
  }
  return FileHandle(fd, true);
}

FileHandle FileHandle::StandardInput() { return FileHandle(STDIN_FILENO, false); }

bool FileHandle::Describe(FileKind* kind, uint64_t* size, int* err) const {
  struct stat st {};
  if (::fstat(static_cast<int>(native_), &st) != 0) {
    *err = errno;
    return false;
  }
  *kind = S_ISREG(st.st_mode) ? FileKind::Regular
          : S_ISDIR(st.st_mode) ? FileKind::Folder
                                : FileKind::Stream;
  *size = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
  stream_ = *kind == FileKind::Stream;
  return true;
}

int64_t FileHandle::Read(char* into, size_t wanted, int* err) {
  const int fd = static_cast<int>(native_);
  for (;;) {
    if (stream_) WaitForInput(native_);
    const ssize_t got = ::read(fd, into, wanted);
    if (got >= 0) return got;
    if (errno == EINTR) {
      ThrowIfInterrupted();
    } else if (errno == EAGAIN) {  // a stream left non-blocking by whoever opened it
      WaitForInput(native_);
    } else {
      *err = errno;
      return -1;
    }
  }
}

// pread may return fewer bytes than asked, so the loop goes on where it stopped: for 10 bytes at
// offset 100, a first read of 6 is followed by one of 4 at 106. A count below wanted means the
// file ended.
int64_t FileHandle::ReadAt(char* into, size_t wanted, uint64_t offset, int* err) {
  size_t got = 0;
  while (got < wanted) {
    const ssize_t n = ::pread(static_cast<int>(native_), into + got, wanted - got,
                              static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) {
      ThrowIfInterrupted();
      continue;
    }
    if (n < 0) {
      *err = errno;
      return -1;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(got);
}

bool FileHandle::Position(uint64_t* at) const {
  const off_t pos = ::lseek(static_cast<int>(native_), 0, SEEK_CUR);
  if (pos < 0) return false;
  *at = static_cast<uint64_t>(pos);
  return true;
}

int FileHandle::WriteAll(std::string_view bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t put = ::write(static_cast<int>(native_), bytes.data() + done, bytes.size() - done);
    if (put >= 0) {
      done += static_cast<size_t>(put);
    } else if (errno == EINTR) {
      // When this throws, the bytes written so far stay in the file.
      ThrowIfInterrupted();
    } else {
      return errno;
    }
  }
  return 0;
}

int FileHandle::Sync() { return ::fsync(static_cast<int>(native_)) == 0 ? 0 : errno; }

int FileHandle::Close() {
  // Cleared before closing, so that a second Close or the destructor cannot close a number the
  // system has since given to another file.
  const intptr_t fd = std::exchange(native_, kNone);
  if (fd == kNone || !owned_) return 0;
  return ::close(static_cast<int>(fd)) == 0 ? 0 : errno;
}

}  // namespace norven
