/*
 * Words file failures for the user in cp932 and throws them as PlatformError. OpenFileToRead goes
 * through FileError, which adds the system's reason from ReasonInBrackets unless the code is 0.
 */
#include "platform/FileError.h"

#include "platform/Sjis.h"
#include "platform/SystemError.h"
#include "platform/TextFile.h"

namespace norven {

std::string ReasonInBrackets(int err) { return Sjis("（") + SystemErrorText(err) + Sjis("）"); }

PlatformError FileError(const char* kind, const std::filesystem::path& path, std::string_view what,
                        int err, std::string_view noun) {
  return PlatformError(kind, Sjis(noun) + Sjis(" \"") + PathForDisplay(path) + Sjis(what) +
                                 (err != 0 ? ReasonInBrackets(err) : std::string()));
}

FileHandle OpenFileToRead(const std::filesystem::path& path, FileKind* kind, uint64_t* size) {
  constexpr std::string_view kCannotOpen = "\" を開けません。";
  int err = 0;
  FileHandle file = FileHandle::OpenToRead(path, &err);
  if (!file.IsOpen() || !file.Describe(kind, size, &err))
    throw FileError(kFileOpenError, path, kCannotOpen, err);
  // A folder can be opened and described without an error, so err is still 0 here and the reason
  // has to be supplied.
  if (*kind == FileKind::Folder)
    throw FileError(kFileOpenError, path, kCannotOpen, FileHandle::FolderError());
  return file;
}

}  // namespace norven
