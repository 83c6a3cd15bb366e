#include "platform/StandardOutput.h"

#include <unistd.h>

#include <cerrno>

#include "platform/Interruption.h"
#include "platform/PlatformError.h"
#include "platform/SystemError.h"

namespace norven {

void WriteToStandardOutput(std::string_view bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t put = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (put >= 0)
      done += static_cast<size_t>(put);
    else if (errno == EINTR)
      ThrowIfInterrupted();
    else
      throw PlatformError(kFileWriteError, "standard output: " + SystemErrorText(errno));
  }
}

}  // namespace norven
