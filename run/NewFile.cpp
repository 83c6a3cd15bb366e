/*
 * Writes a byte string to a newly created file in one call. A name already taken is reported by
 * the return value, other failures by an exception carrying the system's error text.
 */
#include "run/NewFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/PlatformError.h"
#include "platform/Sjis.h"
#include "platform/TextFile.h"

namespace norven {
namespace {

[[noreturn]] void ThrowWriteError(const std::filesystem::path& path, int err) {
  throw PlatformError(kFileWriteError, Sjis("ファイル \"") + PathForDisplay(path) +
                                           Sjis("\" に書き込めません。（") +
                                           Utf8ToCp932(std::strerror(err)) + Sjis("）"));
}

}  // namespace

bool WriteNewFile(const std::filesystem::path& path, std::string_view bytes) {
  // O_EXCL makes the test and the creation one step, leaving no gap for another process.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    ThrowWriteError(path, errno);
  }
  int err = 0;
  for (size_t done = 0; done < bytes.size();) {
    // A write may take fewer bytes than asked: after 4 of 10, the next starts at offset 4.
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    done += static_cast<size_t>(put);
  }
  // Closing can report a delayed write error; an earlier error is kept.
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) {
    ::unlink(path.c_str());
    ThrowWriteError(path, err);
  }
  return true;
}

}  // namespace norven
