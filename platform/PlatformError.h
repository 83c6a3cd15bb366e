#pragma once

#include <stdexcept>
#include <string>

namespace norven {

// A failure of a platform service (a file that cannot be opened, read or written, a list index
// out of range ...). The exception report shows what() followed by Kind(); both are cp932 text.
class PlatformError : public std::runtime_error {
 public:
  PlatformError(std::string kind, const std::string& message)
      : std::runtime_error(message), kind_(std::move(kind)) {}
  const std::string& Kind() const { return kind_; }

 private:
  std::string kind_;
};

// Kind names used across the program.
inline constexpr const char* kFileOpenError = "FileOpenError";
inline constexpr const char* kFileReadError = "FileReadError";
inline constexpr const char* kFileWriteError = "FileWriteError";
inline constexpr const char* kFolderError = "FolderError";
inline constexpr const char* kListIndexError = "ListIndexError";

}  // namespace norven
