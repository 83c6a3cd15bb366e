#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

namespace norven {

// A file written piece by piece that appears whole or not at all for the name it is meant for:
// either created exclusively under that name (nothing already there is ever replaced or followed),
// or written as a hidden temporary file beside an existing regular file and renamed over it on
// Commit. Unless Commit succeeds, the file is removed when the object goes, so a failed write
// leaves no partial file. Failures throw PlatformError (FileWriteError).
class NewFile {
 public:
  // A new file at path; nullptr when a file, folder or link of that name exists.
  static std::unique_ptr<NewFile> Create(const std::filesystem::path& path);
  // A file that replaces target on Commit (target keeps its permissions); target, when it exists,
  // must be a writable regular file.
  static std::unique_ptr<NewFile> Replacing(const std::filesystem::path& target);

  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  void Write(std::string_view bytes);
  void Commit();

 private:
  NewFile(int fd, std::filesystem::path written, std::filesystem::path target);
  int fd_;
  std::filesystem::path written_;  // the file being written
  std::filesystem::path target_;   // the name it gets (the same as written_ when created there)
  bool committed_ = false;
};

// Creates path exclusively and writes bytes; false when the name is taken.
bool WriteNewFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace norven
