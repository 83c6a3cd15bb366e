#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/FileHandle.h"

namespace norven {

// A file written piece by piece that appears whole or not at all under the name it is meant for.
// It is written as a file without a name in the target's folder (or, where the file system cannot
// make one, as a hidden temporary file beside the target), and gets its name on Commit: either a
// new name, given without ever replacing what is there, or an existing regular file's name,
// renamed over it. Unless Commit succeeds, the written file goes when the object goes, and a
// process killed meanwhile leaves nothing under the name. (Windows always writes the hidden file,
// marked to be deleted when it is closed until Commit.) Failures throw PlatformError
// (FileWriteError).
class NewFile {
 public:
  // A new file for path; nullptr when a file, folder or link of that name exists. Commit gives it
  // that name, or fails if something took the name meanwhile (see CommitAs).
  static std::unique_ptr<NewFile> Create(const std::filesystem::path& path);
  // A file that replaces target on Commit (target keeps its permissions); target, when it exists,
  // must be a writable regular file.
  static std::unique_ptr<NewFile> Replacing(const std::filesystem::path& target);

  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  void Write(std::string_view bytes);
  void Commit();
  // A created file only: gives it the name path in the folder it was created for instead of the
  // name it was meant for; false (and nothing done) when that name is taken.
  bool CommitAs(const std::filesystem::path& path);

 private:
  NewFile(FileHandle file, std::filesystem::path written, std::filesystem::path target,
          bool replace);
  void Finish();

  FileHandle file_;
  std::filesystem::path written_;  // the temporary file's name; empty for a file without a name
  std::filesystem::path target_;
  bool replace_;
  bool committed_ = false;
};

// Creates path exclusively and writes bytes; false when the name is taken.
inline bool WriteNewFile(const std::filesystem::path& path, std::string_view bytes) {
  const auto file = NewFile::Create(path);
  if (!file) return false;
  file->Write(bytes);
  file->Commit();
  return true;
}

// How a finished temporary file gets a name without replacing what is there, in the order they
// are tried: a rename that refuses to replace, a second link and the removal of the first, or the
// name created empty and exclusively, then renamed over (for file systems without either; the
// empty file is visible for that moment only). Windows has one way, a move that never replaces.
enum class NoReplaceMove { Rename, Link, ReserveThenRename };

// Moves the file from to the name to, trying the ways from first on; false when to is taken
// (from is left as it was). Throws PlatformError for other failures.
bool MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                          NoReplaceMove first = NoReplaceMove::Rename);

}  // namespace norven
