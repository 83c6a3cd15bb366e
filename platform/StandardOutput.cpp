#include "platform/StandardOutput.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "platform/FileHandle.h"
#include "platform/PlatformError.h"
#include "platform/SystemError.h"

namespace norven {

void WriteToStandardOutput(std::string_view bytes) {
  // The handle itself, not the C library's stream: no translation of line ends on Windows.
#ifdef _WIN32
  static FileHandle out = FileHandle::Borrow(reinterpret_cast<intptr_t>(::GetStdHandle(STD_OUTPUT_HANDLE)));
#else
  static FileHandle out = FileHandle::Borrow(STDOUT_FILENO);
#endif
  if (const int err = out.WriteAll(bytes); err != 0)
    throw PlatformError(kFileWriteError, "standard output: " + SystemErrorText(err));
}

}  // namespace norven
