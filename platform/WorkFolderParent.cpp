/*
 * Finds the temporary folder that a new work folder goes in and sweeps stale work folders out of
 * it before returning it.
 */
#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/FileError.h"
#include "platform/PlatformError.h"
#include "platform/Sjis.h"
#include "platform/TemporaryFolder.h"
#include "platform/WorkFolder.h"

namespace norven {

std::filesystem::path WorkFolderParent() {
  const std::filesystem::path temp = TemporaryFolder();
  std::error_code ec;
  // ec stays clear when the path exists but is no folder, so a path-not-found code then supplies
  // the reason.
  if (!std::filesystem::is_directory(temp, ec)) {
#ifdef _WIN32
    const int missing = ERROR_PATH_NOT_FOUND;
#else
    const int missing = ENOENT;
#endif
    throw PlatformError(kFolderError,
                        Sjis("一時フォルダが見つからないため、作業フォルダを作成できません。") +
                            ReasonInBrackets(ec ? ec.value() : missing));
  }
  RemoveStaleWorkFolders(temp);
  return temp;
}

}  // namespace norven
