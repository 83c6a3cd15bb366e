#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileHandle.h"

namespace norven {

// A work folder private to one engine object: a fresh, uniquely named folder under the system's
// temporary directory, so that two running programs never share one and no folder of the user's
// is touched. Destruction deletes exactly that folder with everything in it.
//
// The owner holds a lock on its folder for as long as it lives; the kernel drops the lock when the
// process ends in any way. Creating a folder first removes the work folders whose lock is free:
// those of programs that were killed before they could delete theirs.
class WorkFolder {
 public:
  WorkFolder() = default;
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  // Makes the folder. Throws PlatformError (folder error) when it cannot be made.
  void Create();

  // Empty until Create succeeded.
  const std::filesystem::path& Path() const { return path_; }

  // Deletes the folder and its contents; failures are ignored.
  void Remove();

 private:
  std::filesystem::path path_;
  intptr_t lock_ = -1;  // the folder (its lock file on Windows), opened and locked
};

// The folder new work folders go in: the system's temporary folder, which must exist, rid of the
// work folders of programs that were killed. Throws PlatformError (folder error).
std::filesystem::path WorkFolderParent();

// Removes the work folders in folder (norven-work-XXXXXX, the user's own, marked as locked by
// their owner) that no living process holds; failures are ignored. Returns how many it removed.
int RemoveStaleWorkFolders(const std::filesystem::path& folder);

#ifndef _WIN32
// Deletes the folder open as folderFd: everything in it, found and removed relative to that
// descriptor (never by a path, never through a link), then its entry name in the open folder
// parentFd, if that name still stands for it. So another user who gives the name to another folder
// meanwhile loses nothing. Returns whether all went.
bool RemoveFolderThrough(int parentFd, const char* name, int folderFd);
#endif

// Writes the work files line by line through one small buffer; files may be written in turns
// (the lines of a prefecture need not follow each other). Throws PlatformError (file write error).
class WorkFileWriter {
 public:
  explicit WorkFileWriter(const WorkFolder& folder) : folder_(folder) {}
  ~WorkFileWriter();
  WorkFileWriter(const WorkFileWriter&) = delete;
  WorkFileWriter& operator=(const WorkFileWriter&) = delete;

  // Makes file number id (named fileName) the one appended to; the first time, it is created empty.
  void Select(size_t id, const std::string& fileName);
  void Append(std::string_view bytes) { buffer_.append(bytes); }
  void EndLine();  // CR LF, writing out the buffer when it is full
  // Writes out what is buffered and closes the file.
  void Finish();

 private:
  void Flush();

  const WorkFolder& folder_;
  std::string buffer_;
  std::vector<bool> created_;
  size_t current_ = SIZE_MAX;
  std::filesystem::path path_;
  FileHandle file_;
};

}  // namespace norven
