/*
 * Makes a temporary folder and writes CRLF text files into it, one open at a time, through a
 * shared buffer. Select finishes the previous file before it opens the next, so it must come
 * before any line is written. EndLine flushes when the buffer is nearly full, and Finish writes
 * the rest and closes.
 */
#include "engine/WorkFolder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

#include "platform/PlatformError.h"
#include "platform/Sjis.h"
#include "platform/SystemError.h"
#include "platform/TextFile.h"

namespace norven {
namespace {

std::string Reason(int err) { return Sjis("（") + SystemErrorText(err) + Sjis("）"); }

PlatformError WriteError(const std::filesystem::path& file, int err) {
  return PlatformError(kFileWriteError, Sjis("ファイル \"") + PathForDisplay(file) +
                                            Sjis("\" に書き込めません。") + Reason(err));
}

}  // namespace

WorkFolder::~WorkFolder() { Remove(); }

void WorkFolder::Create() {
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec)
    throw PlatformError(kFolderError,
                        Sjis("一時フォルダが見つからないため、作業フォルダを作成できません。") +
                            Reason(ec.value()));
  std::string pattern = (temp / "norven-work-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    // Saved first, because building the message may change errno.
    const int err = errno;
    throw PlatformError(kFolderError, Sjis("作業フォルダ \"") + PathForDisplay(pattern) +
                                          Sjis("\" を作成できません。") + Reason(err));
  }
  path_ = pattern;
}

namespace {
constexpr size_t kWriteBuffer = 64 * 1024;
}

// Lines still buffered are not written here: Finish must be called before, and it can throw on
// failure.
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
  // Set only after a successful open, so a failed first try still truncates next time.
  created_[id] = true;
  current_ = id;
  if (buffer_.capacity() < kWriteBuffer) buffer_.reserve(kWriteBuffer);
}

void WorkFileWriter::EndLine() {
  buffer_.append("\r\n");
  // From 65024 bytes on, which leaves room for a next line of 512 bytes without growing the
  // buffer.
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
  // Cleared on failure too, so a later Finish does not write the same bytes again.
  buffer_.clear();
  if (err != 0) throw WriteError(path_, err);
}

void WorkFileWriter::Finish() {
  if (fd_ < 0) return;
  Flush();
  const int fd = fd_;
  // Reset before closing, so that the destructor does not close the descriptor again if close
  // fails.
  fd_ = -1;
  current_ = SIZE_MAX;
  if (::close(fd) != 0) throw WriteError(path_, errno);
}

void WorkFolder::Remove() {
  if (path_.empty()) return;
  std::error_code ec;
  // The error_code form does not throw on a failed deletion, as the destructor comes through here.
  std::filesystem::remove_all(path_, ec);
  path_.clear();
}

}  // namespace norven
