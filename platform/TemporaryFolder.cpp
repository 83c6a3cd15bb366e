#include "platform/TemporaryFolder.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdlib>

namespace norven {

std::filesystem::path TemporaryFolder() {
#ifdef _WIN32
  // %TMP%, else %TEMP%, else the user's profile or the Windows folder, as the system decides.
  wchar_t buffer[MAX_PATH + 2];
  const DWORD n = ::GetTempPathW(MAX_PATH + 2, buffer);
  if (n > 0 && n <= MAX_PATH + 1) return std::filesystem::path(std::wstring(buffer, n));
  return std::filesystem::temp_directory_path();
#else
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir != nullptr && *tmpdir != '\0') return tmpdir;
  return "/tmp";
#endif
}

}  // namespace norven
