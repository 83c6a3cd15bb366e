#include "platform/FileIdentity.h"

#include <sys/stat.h>
#include <unistd.h>

namespace norven {
namespace {

bool Same(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat sa {}, sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && Same(sa, sb);
}

bool IsStandardInputFile(const std::filesystem::path& path) {
  struct stat file {}, input {};
  return ::stat(path.c_str(), &file) == 0 && ::fstat(STDIN_FILENO, &input) == 0 && Same(file, input);
}

}  // namespace norven
